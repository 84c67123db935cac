#pragma once

#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataContact.h"
#include "Models/Home/ChatHistoryEdits.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ChatActions;
class AIUser;
class ListViewSelectDispatch;
class LiveFetch;
class ManagedObjectContext;

// The decisions of the main window's chat pane, without widgets: which conversation it shows (or the
// placeholder), its history and dialog state, and the store writes of a rename and a deletion. The
// conversations of the chats tab's chosen partner are a live fetch, newest first. Main thread.
class KSAppHomeViewChatRightModel : public QObject
{
    Q_OBJECT
public:
    // What the chat view is made of; the placeholder shows when there is none.
    struct Content
    {
        QPointer<AIDataChatSession> session;
        QPointer<AIDataContact> contact;
        QPointer<AIApiConfig> apiConfig;
        bool operator==(const Content &other) const
        {
            return session == other.session && contact == other.contact && apiConfig == other.apiConfig;
        }
    };

    // `chatActions` may be null (no engine: nothing streams).
    KSAppHomeViewChatRightModel(ListViewSelectDispatch &dispatch, ManagedObjectContext *viewContext,
                                ChatActions *chatActions, QObject *parent = nullptr);
    ~KSAppHomeViewChatRightModel() override;

    ListViewSelectDispatch &dispatch() const { return m_dispatch; }
    ChatActions *chatActions() const;
    ChatRightData &chatRightData() { return m_edits.chatRightData(); }
    ChatHistoryEdits &edits() { return m_edits; }
    // The chats tab's chosen partner, or none.
    AIDataContact *partner() const;
    // The partner's conversations, newest first.
    LiveFetch &sessions() const { return *m_sessions; }
    // The partner's open conversation with the user's API configuration; none shows the placeholder.
    const std::optional<Content> &content() const { return m_content; }

    // The rename and deletion (ChatHistoryEdits).
    const QString &newSessionName() const { return m_edits.newSessionName(); }
    void setNewSessionName(const QString &name) { m_edits.setNewSessionName(name); }
    void beginRename() { m_edits.beginRename(); }
    void finishRename(bool confirmed) { m_edits.finishRename(confirmed); }
    void finishDelete(bool confirmed) { m_edits.finishDelete(confirmed); }

Q_SIGNALS:
    // content() is another conversation, partner or configuration, or none.
    void contentChanged();

private:
    void commandChanged();
    void followPartner();
    void updateContent();
    std::optional<Content> computeContent() const;

    ListViewSelectDispatch &m_dispatch;
    QPointer<ManagedObjectContext> m_viewContext;
    QPointer<ChatActions> m_chatActions;
    ChatHistoryEdits m_edits;
    LiveFetch *m_sessions;
    QPointer<AIDataContact> m_partner;
    QPointer<AIUser> m_partnerUser;
    QList<QMetaObject::Connection> m_partnerConnections;
    std::optional<Content> m_content;
};
