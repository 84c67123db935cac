#pragma once

#include <QPointer>
#include <QWidget>

class AIUser;
class ListViewSelectDispatch;
class QPushButton;
class QuickAskButton;

// The chats tab's left column: the title "Chat" with the new-bot button, the chats list, and at the bottom
// the button that opens the quick-ask panel and names its hot key. The hot key's text is read again each
// time the column comes on screen and whenever the hot key changes.
class KSAppHomeViewChatLeft : public QWidget
{
    Q_OBJECT
public:
    explicit KSAppHomeViewChatLeft(ListViewSelectDispatch &dispatch, QWidget *parent = nullptr);
    ~KSAppHomeViewChatLeft() override;

    // The chats list is made again for each new user.
    void setUser(AIUser *user);
    const QString &shortcutsString() const { return m_shortcutsString; }
    QPushButton *addRobotButton() const { return m_addRobot; }
    QuickAskButton *quickAskButton() const { return m_quickAsk; }
    // The chats list, or null.
    QWidget *peopleList() const { return m_peopleList; }

Q_SIGNALS:
    // The new-bot button was clicked.
    void addRobotClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateShortcutsString();

    ListViewSelectDispatch &m_dispatch;
    QPointer<AIUser> m_user;
    QPushButton *m_addRobot;
    QWidget *m_listSlot;
    QPointer<QWidget> m_peopleList;
    QuickAskButton *m_quickAsk;
    QString m_shortcutsString;
};
