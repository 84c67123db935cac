#pragma once

#include "Models/Home/ChatListEnvironment.h"
#include "Store/Engine/FetchRequest.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

class AIDataContact;
class LiveFetch;

// The chats list's data and choices: the user's partners on the chats list (newest chat first, then the
// newest partner), split into "Pinned" and "Recent", and the partner it keeps selected on the chats tab.
class ChatPeopleListModel : public QObject
{
    Q_OBJECT
public:
    using Tab = TabIndex;

    enum class ChatSectionType { top, recent };
    struct ChatSectionItem
    {
        ChatSectionType type;
        QString name; // translated
        QString icon;
    };

    explicit ChatPeopleListModel(const ChatListEnvironment &environment, QObject *parent = nullptr);
    ~ChatPeopleListModel() override;

    // Partners of the user that are on the chats list and not removed, by recentChatTime, then
    // creationTime, newest first.
    static FetchRequest contactsRequest(const AIUser *user);

    const ChatListEnvironment &environment() const { return m_environment; }
    LiveFetch *fetch() const { return m_fetch; }
    QList<AIDataContact *> contacts() const;
    bool hasPinnedChats() const;
    QList<AIDataContact *> contactsInSection(ChatSectionType type) const;
    // Both sections, Pinned first; and the ones shown (Pinned only while a partner is pinned).
    static QList<ChatSectionItem> sectionedChats();
    QList<ChatSectionItem> shownSections() const;

    bool setedDefault() const { return m_setedDefault; }
    // The partner of the chats tab, else the last chatted one, else the first group chat, else a new
    // default group chat (made on the next turn of the view context's queue).
    void selectDefaultChat();
    void selectChat(AIDataContact *contact);
    // Opens the chats tab's partner again (it may have lost its conversation).
    void reopenSelectedChat();
    void createGroupChat();

    // The default chat's selection, unless one was made already.
    void makeFirstSelection();
    // The list is on screen: it follows the notifications and makes its first selection.
    void appeared();
    void disappeared();
    void handleNotification(const QString &name, const QVariant &payload);

    // Runs the query again (after a change that a failed save left unwritten).
    void refresh();

Q_SIGNALS:
    // The rows, their order or their sections may have changed.
    void contactsChanged();

private:
    ChatListEnvironment m_environment;
    LiveFetch *m_fetch;
    bool m_setedDefault = false;
    QMetaObject::Connection m_notifications;
};
