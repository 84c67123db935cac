#pragma once

#include <QObject>

#include <functional>

class AppContext;
class DelayScheduler;

// The account page's actions: the guest's sign-in, the invitation, signing out, and deleting the account
// on the service (a confirmation first; the error notice for 2 s when the service refuses or cannot be
// reached). A second confirmation while a deletion runs is ignored until its reply. Main thread only.
class AccountPageModel : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> closeSettings; // closes the settings window when it is open
        std::function<void()> showInvite;    // opens the invite window; empty: no invitation is offered
    };
    static constexpr int errorNoticeMs = 2000;

    AccountPageModel(AppContext &context, Hooks hooks, DelayScheduler &scheduler, QObject *parent = nullptr);

    bool offersInvite() const { return bool(m_hooks.showInvite); }
    bool confirming() const { return m_confirming; }
    bool showsError() const { return m_error; }
    bool deleting() const { return m_deleting; }

    // Posts "ShowLoginNotificationName" (the context opens the sign-in window), logs.
    void signIn();
    void invite();
    // Closes the settings window first, then signs out, then logs.
    void signOut();

    void askToDelete();
    void cancelDelete();
    // Sends the deletion (unless one is under way) and closes the confirmation.
    void confirmDelete();
    void dismissError();

Q_SIGNALS:
    void changed();

private:
    // The record removed, the event, the sign-in window, the settings window closed.
    static void finishDeletion(AppContext &context, const std::function<void()> &closeSettings);
    void deletionAnswered(bool succeeded);

    AppContext &m_context;
    Hooks m_hooks;
    DelayScheduler &m_scheduler;
    bool m_confirming = false;
    bool m_error = false;
    bool m_deleting = false;
    int m_errorGeneration = 0;
};
