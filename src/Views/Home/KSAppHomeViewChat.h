#pragma once

#include <QPointer>
#include <QWidget>

class ChatActions;
class AIUser;
class KSAppHomeViewChatLeft;
class KSAppHomeViewChatRight;
class ListViewSelectDispatch;
class ManagedObjectContext;
class QDialog;

// The main window's chats tab: the 240-point column on "mac-bg-2", a one-point divider and the chat pane on
// "mac-bg-1". Its new-bot button shows the bot editor as a sheet over the window.
class KSAppHomeViewChat : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leftWidth = 240;

    KSAppHomeViewChat(ListViewSelectDispatch &dispatch, ManagedObjectContext *viewContext,
                      ChatActions *chatActions, QWidget *parent = nullptr);
    ~KSAppHomeViewChat() override;

    void setUser(AIUser *user);
    KSAppHomeViewChatLeft *left() const { return m_left; }
    KSAppHomeViewChatRight *right() const { return m_right; }

    // Whether the new-bot sheet is shown.
    bool showAddRobot() const { return !m_addRobotSheet.isNull(); }
    void setShowAddRobot(bool show);

Q_SIGNALS:
    void showAddRobotChanged();

private:
    void addRobot();

    QPointer<AIUser> m_user;
    KSAppHomeViewChatLeft *m_left = nullptr;
    KSAppHomeViewChatRight *m_right = nullptr;
    QPointer<QDialog> m_addRobotSheet;
};
