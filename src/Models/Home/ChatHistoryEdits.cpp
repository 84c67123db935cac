/*
 * Carries out the answers given in the rename and delete dialogs. m_chatRightData holds the
 * session each dialog is about; the finish methods read it, change the store only on a confirmed
 * answer with a session present, and clear it in every case.
 */
#include "Models/Home/ChatHistoryEdits.h"

#include "Core/Chat/ChatActions.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatSession.h"

ChatHistoryEdits::ChatHistoryEdits(ManagedObjectContext *viewContext, ChatActions *chatActions,
                                   QObject *parent)
    : QObject(parent)
    , m_viewContext(viewContext)
    , m_chatActions(chatActions)
{}

ChatActions *ChatHistoryEdits::chatActions() const
{
    return m_chatActions;
}

void ChatHistoryEdits::setNewSessionName(const QString &name)
{
    m_newSessionName = name;
    Q_EMIT newSessionNameChanged();
}

void ChatHistoryEdits::beginRename()
{
    if (AIDataChatSession *session = m_chatRightData.editSession())
        setNewSessionName(session->name());
}

void ChatHistoryEdits::finishRename(bool confirmed)
{
    AIDataChatSession *session = m_chatRightData.editSession();
    if (confirmed && session) {
        session->setName(m_newSessionName);
        // Tests the name the session now holds, not the typed text, so the default also covers a
        // name that ended up empty in the setter.
        if (session->name().isEmpty())
            session->setName(tr("new session"));
        session->setNameEdited(true);
        if (m_viewContext)
            m_viewContext->saveData();
    }
    m_chatRightData.setEditSession(nullptr);
    setNewSessionName(QString());
}

void ChatHistoryEdits::finishDelete(bool confirmed)
{
    // Held weakly, because the deletion is queued and the session may be gone when it runs; the
    // lambda therefore tests it again.
    QPointer<AIDataChatSession> session = m_chatRightData.deleteSession();
    if (confirmed && session && m_viewContext) {
        // An answer still streaming would go on writing into the deleted conversation and its partner.
        if (m_chatActions && m_chatActions->isAnswering(session))
            m_chatActions->stop(session);
        m_viewContext->perform([session] {
            if (session)
                session->deleteSession();
        });
    }
    // Does not disturb the queued deletion, which captured its own pointer to the session.
    m_chatRightData.setDeleteSession(nullptr);
}

void ChatHistoryEdits::closeAll()
{
    m_chatRightData.setShowHistory(false);
    m_chatRightData.setEditSession(nullptr);
    m_chatRightData.setDeleteSession(nullptr);
    // Drops the typed text as well, so an abandoned rename leaves nothing in the field.
    setNewSessionName(QString());
}
