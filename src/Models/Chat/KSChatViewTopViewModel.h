#pragma once

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Models/Home/ChatRightData.h"

#include <QObject>
#include <QPointer>

class UserDefaultHelper;

// The decisions of the bar over the main window's chat (KSChatViewTopView): the profile and editor sheets'
// flags, whether New chat is enabled, and the actions of the avatar, New chat and History. Main thread.
class KSChatViewTopViewModel : public QObject
{
    Q_OBJECT
public:
    KSChatViewTopViewModel(AIDataContact *contact, AIDataChatSession *session, ChatRightData *chatRightData,
                           UserDefaultHelper &defaults, QObject *parent = nullptr);

    AIDataContact *contact() const { return m_contact; }
    AIDataChatSession *session() const { return m_session; }
    bool isGroup() const;

    bool showProfilePopverView() const { return m_showProfilePopverView; }
    void setShowProfilePopverView(bool show);
    bool showEditRobot() const { return m_showEditRobot; }
    void setShowEditRobot(bool show);
    bool newChatEnabled() const { return m_newChatEnabled; }

    // The avatar: a bot's profile opens or closes ("Chat_show_profile"); a group chat's does nothing.
    void toggleProfile();
    void newChat();
    // The pane's history opens (a second tap leaves it open) and "orbelbar_open_session_history" is logged.
    void showHistory();

Q_SIGNALS:
    void showProfilePopverViewChanged(bool show);
    void showEditRobotChanged(bool show);
    void newChatEnabledChanged(bool enabled);
    // The partner's name or avatar changed.
    void contactChanged();

private:
    void updateNewChatEnabled();

    QPointer<AIDataContact> m_contact;
    QPointer<AIDataChatSession> m_session;
    QPointer<ChatRightData> m_chatRightData;
    UserDefaultHelper &m_defaults;
    bool m_showProfilePopverView = false;
    bool m_showEditRobot = false;
    bool m_newChatEnabled = false;
};
