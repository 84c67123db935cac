#pragma once

#include "Models/Home/ChatListEnvironment.h"
#include "Models/Home/ChatPeopleListModel.h"

#include <QPointer>
#include <QWidget>

class LazyVStack;
class PeopleListCell;

// The chats list of the main window's chats tab: the user's partners under "Pinned" (while any is pinned)
// and "Recent", one row each, following the store. When first shown it selects a partner on the chats tab
// (making the default group chat when there is none), and again after a sign-in or when asked to.
class ChatPeopleList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 35;
    static constexpr int sidePadding = 8;

    explicit ChatPeopleList(const ChatListEnvironment &environment, QWidget *parent = nullptr);

    ChatPeopleListModel *model() const { return m_model; }
    LazyVStack *stack() const { return m_stack; }
    // Confirmations of the rows are laid over this widget (the list's window when none is set).
    void setOverlayHost(QWidget *host);

    // The row of a listed partner, scrolled into view; nullptr when the partner is not listed.
    PeopleListCell *cellFor(const AIDataContact *contact);
    // What the list shows, top to bottom: section names and partner names.
    QStringList shownEntries() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Entry
    {
        std::optional<ChatPeopleListModel::ChatSectionItem> section;
        QPointer<AIDataContact> contact;
    };
    void reload();
    QWidget *makeRow(int index);

    ChatPeopleListModel *m_model;
    LazyVStack *m_stack;
    QList<Entry> m_entries;
    QPointer<QWidget> m_overlayHost;
};
