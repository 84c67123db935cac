#pragma once

#include "Widgets/Buttons/ContentButton.h"

#include <QPointer>

class AICustomTextEditorController;
class AIDataChatPeople;
class AIDataChatSession;
class GlobalStatus;
class KSHoverMessgaeViewModeifer;
class KSPopViewModeifer;
class KSRobotListView;
class NamedImageLabel;
class QLabel;

// The default answering bot of a group chat at the start of the chat input header: the icon of the bot's
// model, its name and an arrow. A click opens the group's model bots in a popover below it; the list
// publishes the chosen bot on GlobalStatus::defaultRobot, which the header stores.
class HeaderModelSelectView : public ContentButton
{
    Q_OBJECT
public:
    HeaderModelSelectView(AICustomTextEditorController *controller, AIDataChatSession *session,
                          AIDataChatPeople *defaultRobot, GlobalStatus &status, QWidget *parent = nullptr);

    // The icon of the model a bot stands for; empty for role-play and chat bots.
    static QString modelIconName(const AIDataChatPeople *robot);

    AIDataChatPeople *defaultRobot() const { return m_defaultRobot; }
    void setDefaultRobot(AIDataChatPeople *robot);

    bool showDefaultRobotList() const { return m_showDefaultRobotList; }
    void setShowDefaultRobotList(bool show);
    // The button's action.
    void openList();

    KSPopViewModeifer *listPopover() const { return m_popover; }
    // The list while its popover is shown.
    KSRobotListView *robotList() const { return m_list; }
    KSHoverMessgaeViewModeifer *tip() const { return m_tip; }

Q_SIGNALS:
    void showDefaultRobotListChanged(bool show);

private:
    QWidget *makeList();
    void refresh();

    QPointer<AICustomTextEditorController> m_controller;
    QPointer<AIDataChatSession> m_session;
    QPointer<AIDataChatPeople> m_defaultRobot;
    GlobalStatus &m_status;
    bool m_showDefaultRobotList = false;
    NamedImageLabel *m_icon;
    QLabel *m_name;
    NamedImageLabel *m_arrow;
    KSHoverMessgaeViewModeifer *m_tip;
    KSPopViewModeifer *m_popover;
    QPointer<KSRobotListView> m_list;
};
