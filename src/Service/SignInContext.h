#pragma once

#include "Service/UserLogin.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

namespace AINetwork {

// Whether this device is tied to an account; only ever rises. Same values as the app shell's state.
enum class AppState { unknow = 0, unbing = 1, binged = 2 };

// What the sign-in window should look like when the service asks for a new sign-in.
struct SignInPrompt
{
    bool closeAble = false;
    QString incomeTitle;
};

// The app shell's sign-in state as the service client sees it, and the shell's handlers for what the
// client decides. The shell pushes its state here whenever it changes; the token adapter reads one
// consistent snapshot under the lock. Every handler is called on the main thread.
class SignInContext
{
public:
    struct Snapshot
    {
        bool appInitAble = false;
        std::optional<AINetwork::UserLogin::ResultModel> userLoginInfo;
        AppState appState = AppState::unknow;
    };

    static SignInContext &shared();

    Snapshot snapshot() const;

    bool appInitAble() const;
    void setAppInitAble(bool enabled);
    void setUserLoginInfo(const std::optional<AINetwork::UserLogin::ResultModel> &record);
    void setAppState(AppState state);

    // Raises the state seen here at once, and hands it to the shell (its updateAppState).
    void raiseAppState(AppState state);
    // Takes a new record at once, and hands it to the shell to store (its saveUserLoginInfo).
    void saveUserLoginInfo(const AINetwork::UserLogin::ResultModel &record);
    // Asks the shell to sign the user out and open the sign-in window.
    void requestSignIn(const SignInPrompt &prompt);

    void setAppStateHandler(std::function<void(AppState)> handler);
    void setSaveUserLoginInfoHandler(std::function<void(const AINetwork::UserLogin::ResultModel &)> handler);
    void setSignInHandler(std::function<void(const SignInPrompt &)> handler);

    // Back to the start values (tests).
    void reset();

private:
    SignInContext() = default;

    mutable QMutex m_mutex;
    Snapshot m_state;
    std::function<void(AppState)> m_appStateHandler;
    std::function<void(const AINetwork::UserLogin::ResultModel &)> m_saveHandler;
    std::function<void(const SignInPrompt &)> m_signInHandler;
};

} // namespace AINetwork
