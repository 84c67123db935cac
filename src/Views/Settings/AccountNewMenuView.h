#pragma once

#include <QPointer>
#include <QWidget>

class AIUser;
class AccountMenuModel;
class QPushButton;

// The account popover of the main window and the side bar: the user (avatar, name or "Guest", phone or
// e-mail); for an account the invitation row (when invitations exist) and "Sign out", for a guest
// "Sign in". 320 points wide on "mac-bg-3" with corners of radius 12; the border shows in the dark look
// only. Worked out from the user when it is made: the host makes it anew each time it opens.
class AccountNewMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 320;
    static constexpr int outerMargin = 6;

    AccountNewMenuView(AccountMenuModel &model, AIUser *user, QWidget *parent = nullptr);

    QPushButton *inviteButton() const { return m_invite; }
    QPushButton *signInButton() const { return m_signIn; }
    QPushButton *signOutButton() const { return m_signOut; }
    // The border's width in the current look: 1 in the dark look, else 0.
    static int borderWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_invite = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_signOut = nullptr;
};
