#pragma once

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"

#include "Models/Home/ChatHistoryEdits.h"

#include <QObject>
#include <QPointer>

class ChatActions;
class LiveFetch;
class ManagedObjectContext;

// The decisions of the side bar proper, for one user and their group chat: which of the group's
// conversations it shows (the one the group has open; without one, the group's oldest, or a new one when
// it has none), and the history and dialog state of its host. A root lives as long as the side bar shows
// it; a new root starts with fresh state. Main thread.
class OrbelBarModel : public QObject
{
    Q_OBJECT
public:
    // `chatActions` may be null (no engine: nothing streams).
    OrbelBarModel(AIUser *user, AIDataContact *contact, ManagedObjectContext *viewContext,
                  ChatActions *chatActions, QObject *parent = nullptr);
    ~OrbelBarModel() override;

    AIUser *user() const { return m_user; }
    AIDataContact *contact() const { return m_contact; }
    ChatActions *chatActions() const { return m_edits.chatActions(); }
    ChatHistoryEdits &edits() { return m_edits; }
    // The group's conversations, oldest first.
    LiveFetch &sessions() const { return *m_sessions; }
    // The conversation shown, or null while none is chosen yet.
    AIDataChatSession *session() const { return m_session; }

    // Picks the conversation to show when the group has none open: a new one when the group has no
    // conversation, else the oldest. An open id that names none of the group's conversations counts as
    // none open. Saves the view context.
    void chooseSession();

    // The repair of a conversation left in an unfinished chat state (a run that ended while it was being
    // answered): unless the engine streams into it now, a busy state becomes "none" and its waiting
    // answers fail. Saves nothing. Returns whether it repaired.
    static bool repairStaleChatState(AIDataChatSession *session, ChatActions *chatActions);
    // The context-cleared notice: a conversation without messages, when its partner has others.
    static bool showsClearedNotice(AIDataChatSession *session, AIDataContact *contact);

Q_SIGNALS:
    void sessionChanged();

private:
    void update();
    AIDataChatSession *openSession() const;

    QPointer<AIUser> m_user;
    QPointer<AIDataContact> m_contact;
    QPointer<ManagedObjectContext> m_viewContext;
    ChatHistoryEdits m_edits;
    LiveFetch *m_sessions;
    QPointer<AIDataChatSession> m_session;
    bool m_choosing = false;
};
