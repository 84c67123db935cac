#pragma once

#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Models/Chat/ContentInViewType.h"

#include <QObject>
#include <QPointer>

class AIDataChatGroup;
class GlobalStatus;
class ShellManagers;
class UserDefaultHelper;

// The decisions of the row of tools above a chat input: which selector it shows (the model switch of a
// role-play bot, the default-bot picker of a group chat, or none), the group's default answering bot, and
// the actions of its buttons. Main thread.
class KSChatInputHeaderViewModel : public QObject
{
    Q_OBJECT
public:
    enum class Selector { none, modelSwitch, modelPicker };

    // What the row reaches of the program (the shared instances in the program, others in tests).
    struct Environment
    {
        GlobalStatus &status;
        ShellManagers &managers;
        UserDefaultHelper &defaults;
    };

    static inline const QString orbelShowHistory = QStringLiteral("orbelShowHistory");
    // The id of the image button's tip, posted to close it before the picker opens.
    static inline const QString selectImageTipId = QStringLiteral("selectImage");

    KSChatInputHeaderViewModel(ContentInViewType inView, AIDataContact *contact, AIDataChatSession *session,
                               const Environment &environment, QObject *parent = nullptr);

    ContentInViewType inView() const { return m_inView; }
    AIDataContact *contact() const { return m_contact; }
    AIDataChatSession *session() const { return m_session; }
    AIDataChatPeople *defaultRobot() const { return m_defaultRobot; }
    GlobalStatus &status() const { return m_environment.status; }

    // Another chat partner or session; a new partner adopts its group's default bot.
    void setChat(AIDataContact *contact, AIDataChatSession *session);

    static bool isRolePlayBot(const AIDataContact *contact);
    Selector selector() const;
    // The screenshot button shows once the program has a screen-area capture.
    bool showsScreenshot() const;
    // New chat and History belong to the side bar's input.
    bool showsSideBarButtons() const { return m_inView == ContentInViewType::orbel; }
    // New chat needs a message in the session.
    bool newChatEnabled() const { return m_newChatEnabled; }

    void takeScreenshot();
    // Before the image picker opens: its tip closes, and the side bar stays while the picker is up.
    void prepareImagePicker();
    void newChat();
    void showHistory();
    // New chat of a chat header (this row in the side bar, the chat top bar in the main window): the group
    // tip stays closed, `contact` gets a new current session with no recent text, the store is saved and
    // "groupchat_newchat" or "orbelbar_new_chat" logged.
    static void startNewChat(AIDataContact *contact, UserDefaultHelper &defaults);

    // Whether this row's own bot list is open: only a bot picked there is a choice for this row's group.
    void setPicking(bool picking) { m_picking = picking; }
    // A bot published as a group's default. Picked in this row's own list and a member of its group: it
    // becomes the group's default and is stored. Any other bot (another row's pick, another group's
    // default, which may share members with this one) changes nothing stored; the row shows its group's
    // stored default.
    void storeDefaultRobot(AIDataChatPeople *robot);
    // The group's default bot (its stored one, else a GPT-3.5 member, which is then stored) is shown,
    // published and logged.
    void adoptGroupDefaultRobot();

Q_SIGNALS:
    void defaultRobotChanged();
    void newChatEnabledChanged(bool enabled);
    // The selector may change (the partner's kind, the default bot).
    void selectorChanged();

private:
    void watchChat();
    void updateNewChatEnabled();
    void setDefaultRobot(AIDataChatPeople *robot);
    static void storeGroupDefault(AIDataChatGroup *group, AIDataChatPeople *robot);

    ContentInViewType m_inView;
    QPointer<AIDataContact> m_contact;
    QPointer<AIDataChatSession> m_session;
    Environment m_environment;
    QPointer<AIDataChatPeople> m_defaultRobot;
    bool m_newChatEnabled = false;
    bool m_picking = false;
    QList<QMetaObject::Connection> m_chatConnections;
};
