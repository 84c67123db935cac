#pragma once

#include <QWidget>

#include <functional>

class AppContext;
class InvitePanelModel;
class LoadingView;
class PersistenceController;
class QLabel;
class QPushButton;

// The invite panel: what a referral earns, the three steps, and "Copy Link" (or "Sign in" while the user
// has no account). 502 points wide.
class SideInviteView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *identifier = "SideInviteView";
    static constexpr int fixedWidth = 502;

    // `showRecords` opens the records window.
    SideInviteView(InvitePanelModel &model, std::function<void()> showRecords, QWidget *parent = nullptr);

    // Brings the open panel forward, else opens one.
    static void showInviteWindow(AppContext &context, PersistenceController *store);
    static QWidget *existingWindow();

    QPushButton *copyButton() const { return m_copy; }
    QPushButton *signInButton() const { return m_signIn; }
    QPushButton *recordsButton() const { return m_records; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *errorLabel() const { return m_error; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    InvitePanelModel &m_model;
    QLabel *m_message;
    QWidget *m_stepsGap;
    QLabel *m_error;
    QPushButton *m_copy;
    LoadingView *m_spinner;
    QPushButton *m_signIn;
    QWidget *m_signInBox;
    QPushButton *m_records;
    QWidget *m_copyControls;
};
