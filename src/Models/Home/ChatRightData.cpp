/*
 * Keeps the history flag and two weakly held conversations, and signals after each write, so a
 * slot reads the new value.
 */
#include "Models/Home/ChatRightData.h"

#include "Store/Entities/AIDataChatSession.h"

void ChatRightData::setShowHistory(bool show)
{
    m_showHistory = show;
    Q_EMIT showHistoryChanged();
}

void ChatRightData::setDeleteSession(AIDataChatSession *session)
{
    m_deleteSession = session;
    Q_EMIT deleteSessionChanged();
}

void ChatRightData::setEditSession(AIDataChatSession *session)
{
    m_editSession = session;
    Q_EMIT editSessionChanged();
}
