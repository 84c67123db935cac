#pragma once

#include <QPointer>
#include <QWidget>

class AIUser;
class AccountPageModel;
class AvatarView;
class ModalViewContainer;
class QLabel;
class QPushButton;

// The settings window's "Account" page: the user (avatar, name or "Guest", phone or e-mail); for a guest a
// "Sign in" button; for an account the invitation row (when invitations exist), "Sign out" and "Delete
// Account" with its confirmation and its error notice. Redrawn whenever the user record changes.
class KSSettingNewAccountView : public QWidget
{
    Q_OBJECT
public:
    KSSettingNewAccountView(AccountPageModel &model, AIUser *user, QWidget *parent = nullptr);

    void setUser(AIUser *user);

    QLabel *nameLabel() const { return m_name; }
    QLabel *contactLabel() const { return m_contact; }
    QPushButton *signInButton() const { return m_signIn; }
    QWidget *inviteRow() const { return m_inviteRow; }
    QPushButton *inviteButton() const { return m_invite; }
    QPushButton *signOutButton() const { return m_signOut; }
    QPushButton *deleteButton() const { return m_delete; }
    ModalViewContainer *confirmation() const { return m_confirmation; }
    ModalViewContainer *errorNotice() const { return m_errorNotice; }

private:
    void refresh();
    void followModel();

    AccountPageModel &m_model;
    QPointer<AIUser> m_user;
    QMetaObject::Connection m_userConnection;
    AvatarView *m_avatar;
    QLabel *m_name;
    QLabel *m_contact;
    QWidget *m_signInRow;
    QPushButton *m_signIn;
    QWidget *m_inviteRow;
    QPushButton *m_invite;
    QWidget *m_signOutRow;
    QPushButton *m_signOut;
    QPushButton *m_delete;
    ModalViewContainer *m_confirmation;
    ModalViewContainer *m_errorNotice;
};
