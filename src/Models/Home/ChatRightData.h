#pragma once

#include "Store/Entities/AIDataChatSession.h"

#include <QObject>
#include <QPointer>

// The history and dialog state of a host of a chat with a history (the main window's chat pane, the side
// bar): whether the history is open, and the conversation whose deletion or new name waits for the user.
// The chat view's top bar, the history list and the host write it; the host shows the matching layer and
// writes the store. Each setter signals, also when the value stays the same.
class ChatRightData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool show);
    AIDataChatSession *deleteSession() const { return m_deleteSession; }
    void setDeleteSession(AIDataChatSession *session);
    AIDataChatSession *editSession() const { return m_editSession; }
    void setEditSession(AIDataChatSession *session);

Q_SIGNALS:
    void showHistoryChanged();
    void deleteSessionChanged();
    void editSessionChanged();

private:
    bool m_showHistory = false;
    QPointer<AIDataChatSession> m_deleteSession;
    QPointer<AIDataChatSession> m_editSession;
};
