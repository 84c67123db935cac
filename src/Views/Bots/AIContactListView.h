#pragma once

#include "Models/Bots/AIContactListModel.h"
#include "Models/Home/ChatListEnvironment.h"

#include <QPointer>
#include <QWidget>

class ContentButton;
class LazyVStack;
class PeopleListCell;

// The bots tab's list column: "Create a bot" and "Discover bots" (each sets the bots tab's command and is
// highlighted while it is set), then the user's bots in sections by initial, each a bots-tab row
// (PeopleListCell with TabIndex::contact: a click selects the bot on the bots tab, its menu deletes a
// persona bot). The environment is the chats list's (user, view context, dispatcher, deleteRobot).
class AIContactListView : public QWidget
{
    Q_OBJECT
public:
    explicit AIContactListView(const ChatListEnvironment &environment, QWidget *parent = nullptr);

    AIContactListModel *model() const { return m_model; }
    ContentButton *createButton() const { return m_create; }
    ContentButton *discoverButton() const { return m_discover; }
    LazyVStack *stack() const { return m_stack; }
    // Where the rows' delete confirmations are laid (the list's window by default).
    void setOverlayHost(QWidget *host);
    // The row of a bot, scrolled into view; null when it is not listed.
    PeopleListCell *cellFor(const AIDataChatPeople *bot);
    // Section keys and bot names in list order, for tests: "[A]", "adam", ...
    QStringList shownEntries() const;

private:
    struct Entry
    {
        QString section; // set for a header
        AIDataChatPeople *bot = nullptr;
    };
    void reload();
    void updateOperations();
    QWidget *makeRow(int index);
    QWidget *makeOperations();

    ChatListEnvironment m_environment;
    AIContactListModel *m_model;
    LazyVStack *m_stack;
    QPointer<ContentButton> m_create;
    QPointer<ContentButton> m_discover;
    QPointer<QWidget> m_overlayHost;
    QList<Entry> m_entries;
};
