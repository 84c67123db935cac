/*
 * Keeps the sign-in state for the whole process and passes its events to handlers on the main
 * thread. A mutex guards state and handlers together; each event method changes or reads them
 * under the lock, copies the handler, and queues the call after releasing it. The plain setters
 * change the state without telling any handler.
 */
#include "Service/SignInContext.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
// Queued even when called from the main thread, so the work runs later from the event loop, not
// inside the caller. Without an application object the work is dropped.
void onMainThread(std::function<void()> work)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
} // namespace

namespace AINetwork {

SignInContext &SignInContext::shared()
{
    static SignInContext context;
    return context;
}

// Copies all fields under one lock, so they belong to the same moment; separate getters could
// straddle a change.
SignInContext::Snapshot SignInContext::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

bool SignInContext::appInitAble() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.appInitAble;
}

void SignInContext::setAppInitAble(bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_state.appInitAble = enabled;
}

void SignInContext::setUserLoginInfo(const std::optional<AINetwork::UserLogin::ResultModel> &record)
{
    QMutexLocker lock(&m_mutex);
    m_state.userLoginInfo = record;
}

void SignInContext::setAppState(AppState state)
{
    QMutexLocker lock(&m_mutex);
    m_state.appState = state;
}

void SignInContext::raiseAppState(AppState state)
{
    std::function<void(AppState)> handler;
    {
        QMutexLocker lock(&m_mutex);
        // The stored state only moves up here, by the order of AppState's values; setAppState can
        // lower it. The handler still gets the state passed in, even when a higher one is already
        // held.
        if (state > m_state.appState)
            m_state.appState = state;
        handler = m_appStateHandler;
    }
    if (handler)
        onMainThread([handler, state] { handler(state); });
}

void SignInContext::saveUserLoginInfo(const AINetwork::UserLogin::ResultModel &record)
{
    std::function<void(const AINetwork::UserLogin::ResultModel &)> handler;
    {
        QMutexLocker lock(&m_mutex);
        // Stored before the handler is queued, so other threads can read the record before the
        // handler has run.
        m_state.userLoginInfo = record;
        handler = m_saveHandler;
    }
    if (handler)
        onMainThread([handler, record] { handler(record); });
}

void SignInContext::requestSignIn(const SignInPrompt &prompt)
{
    std::function<void(const SignInPrompt &)> handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_signInHandler;
    }
    // Nothing is kept for later: a prompt raised before a handler is set is lost.
    if (handler)
        onMainThread([handler, prompt] { handler(prompt); });
}

void SignInContext::setAppStateHandler(std::function<void(AppState)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_appStateHandler = std::move(handler);
}

void SignInContext::setSaveUserLoginInfoHandler(
    std::function<void(const AINetwork::UserLogin::ResultModel &)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_saveHandler = std::move(handler);
}

void SignInContext::setSignInHandler(std::function<void(const SignInPrompt &)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_signInHandler = std::move(handler);
}

// Calls already queued hold their own copy of the handler and still run after this.
void SignInContext::reset()
{
    QMutexLocker lock(&m_mutex);
    m_state = Snapshot();
    m_appStateHandler = nullptr;
    m_saveHandler = nullptr;
    m_signInHandler = nullptr;
}

} // namespace AINetwork
