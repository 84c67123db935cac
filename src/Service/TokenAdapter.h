#pragma once

#include "Foundation/SerialQueue.h"
#include "Service/Pipeline/HTTPHeaders.h"
#include "Service/Pipeline/RequestInterceptor.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/UserLogin.h"

#include <QList>
#include <QPair>

#include <functional>
#include <memory>
#include <optional>

// The shared interceptor that looks at the stored sign-in before each request: it lets requests with the
// exclusion header through untouched, refuses requests while the program is not ready or no sign-in is
// possible, and signs the device in as a guest when needed, holding the requests that wait for it and
// resuming them in order with the new "Authorization". Every decision runs on the queue "TokenAdapter.login".
class TokenAdapter : public RequestInterceptor
{
public:
    using TokenError = ::TokenError;
    using SignInDone = std::function<void(const std::optional<RequestError> &)>;

    static std::shared_ptr<TokenAdapter> shared();

    // "TokenAdapterCheckExcludeHeader": "1", both compared exactly.
    static QString excludeHeaderName();
    static QString excludeHeaderValue();
    // That one header, for the requests that must go through untouched.
    static HTTPHeaders excludeHeaders();

    void adapt(const QNetworkRequest &request, Completion completion) override;

    // Makes the decision a request would get, without a request: starts the device sign-in when the stored
    // sign-in calls for one. `done`, when given, gets the outcome on `context`'s thread (main when none).
    void ensureSignIn(QObject *context = nullptr, SignInDone done = nullptr);

    // Back to the state of a fresh run (tests).
    void resetForTests();

private:
    using SignInReply = AINetwork::ResultModal<AINetwork::UserLogin::ResultModel>;

    TokenAdapter();

    void decide(const QNetworkRequest &request, const Completion &completion);
    void renewDeviceSignIn(const std::optional<QPair<QNetworkRequest, Completion>> &waiter);
    void finishRenewal(const RequestResult<SignInReply> &reply);
    bool isExpired(qint64 expireAt) const;

    SerialQueue m_queue;
    // Touched only on m_queue.
    bool m_renewalRunning = false;
    bool m_renewedThisRun = false;
    QList<QPair<QNetworkRequest, Completion>> m_waitingRequests;
};
