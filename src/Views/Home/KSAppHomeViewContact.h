#pragma once

#include <QPointer>
#include <QWidget>

class AIUser;
class KSAppHomeView;
class KSAppHomeViewContactRight;
class ListViewSelectDispatch;

// The bots tab: a 240-point column ("mac-bg-light") with the title "Bots" over the bot list (BotsTabSeams,
// made again for each user), a 1-point divider ("mac-stroke-1"), and the bot pane ("mac-bg-dark"). Made
// once with the home view and kept, following its current user.
class KSAppHomeViewContact : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leftWidth = 240;

    explicit KSAppHomeViewContact(KSAppHomeView &home, QWidget *parent = nullptr);

    KSAppHomeViewContactRight *right() const { return m_right; }
    QWidget *contactList() const { return m_list; }

private:
    void setUser(AIUser *user);

    ListViewSelectDispatch &m_dispatch;
    QWidget *m_listSlot;
    KSAppHomeViewContactRight *m_right;
    QPointer<AIUser> m_user;
    QPointer<QWidget> m_list;
};
