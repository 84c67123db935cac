/*
 * Sorts each request into one of three outcomes: passed on, refused, or held until a device
 * sign-in has finished. adapt and ensureSignIn post to a serial queue, where decide picks the
 * outcome from one snapshot of the sign-in state; renewDeviceSignIn holds the request and starts a
 * sign-in unless one is running; finishRenewal stores the reply and answers the held requests. The
 * renewal flags and the waiting list have no lock, so code that touches them must run on that
 * queue.
 */
#include "Service/TokenAdapter.h"

#include "Foundation/Clock.h"
#include "Service/NetworkLog.h"
#include "Service/ServiceAddress.h"
#include "Service/SignInContext.h"
#include "Service/UserEndpoints.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

#include <limits>

using AINetwork::AppState;
using AINetwork::SignInContext;
using AINetwork::UserLogin::ResultModel;

std::shared_ptr<TokenAdapter> TokenAdapter::shared()
{
    // Never destroyed: its queue must outlive every request, and a queue cannot stop after the application.
    static const std::shared_ptr<TokenAdapter> adapter(new TokenAdapter, [](TokenAdapter *) {});
    return adapter;
}

TokenAdapter::TokenAdapter()
    : m_queue(QStringLiteral("TokenAdapter.login"))
{}

QString TokenAdapter::excludeHeaderName()
{
    return QStringLiteral("TokenAdapterCheckExcludeHeader");
}

QString TokenAdapter::excludeHeaderValue()
{
    return QStringLiteral("1");
}

HTTPHeaders TokenAdapter::excludeHeaders()
{
    return HTTPHeaders{{excludeHeaderName(), excludeHeaderValue()}};
}

void TokenAdapter::adapt(const QNetworkRequest &request, Completion completion)
{
    m_queue.post([this, request, completion] { decide(request, completion); });
}

void TokenAdapter::ensureSignIn(QObject *context, SignInDone done)
{
    const QPointer<QObject> target = context;
    // Separates "no context was given" from "the context has since been destroyed": in the first
    // case `done` runs on the application object's thread, in the second `target` is null and
    // `done` is dropped.
    const bool hasContext = context != nullptr;
    Completion completion = [target, hasContext, done](const Outcome &outcome) {
        if (!done)
            return;
        std::optional<RequestError> error;
        if (const auto *failure = std::get_if<RequestError>(&outcome))
            error = *failure;
        QObject *receiver = hasContext ? target.data() : QCoreApplication::instance();
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done, error] { done(error); }, Qt::QueuedConnection);
    };
    const QNetworkRequest probe(AINetwork::serviceURL(QString()));
    m_queue.post([this, probe, completion] { decide(probe, completion); });
}

void TokenAdapter::resetForTests()
{
    m_queue.post([this] {
        m_renewalRunning = false;
        m_renewedThisRun = false;
        m_waitingRequests.clear();
    });
    m_queue.drain();
}

bool TokenAdapter::isExpired(qint64 expireAt) const
{
    // Later than expire_at, fractions of a second included.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    // Keeps the multiplication by 1000 below from overflowing: values at or past either limit are
    // settled without it. Otherwise an expireAt of 100 is still valid at 100000 ms and expired at
    // 100001 ms.
    if (expireAt >= limit)
        return false;
    if (expireAt <= -limit)
        return true;
    return Clock::currentMSecsSinceEpoch() > expireAt * 1000;
}

void TokenAdapter::decide(const QNetworkRequest &request, const Completion &completion)
{
    const QByteArray excludeName = excludeHeaderName().toUtf8();
    // Must come before the state checks: the device sign-in itself carries this header, and
    // without the early return it would join the list that only its own reply empties.
    for (const QByteArray &name : request.rawHeaderList()) {
        if (name == excludeName && request.rawHeader(name) == excludeHeaderValue().toUtf8()) {
            completion(request);
            return;
        }
    }

    const SignInContext::Snapshot state = SignInContext::shared().snapshot();
    if (!state.appInitAble) {
        completion(RequestError::adaptation(TokenError::uninit));
        return;
    }
    if (const std::optional<ResultModel> &record = state.userLoginInfo) {
        // A device record is renewed whatever its expiry until one attempt in this run has
        // finished. With a record valid until tomorrow, the first request waits for the renewal,
        // and one decided after it goes on to the expiry check.
        if (record->isDeviceSignIn() && !m_renewedThisRun) {
            renewDeviceSignIn(qMakePair(request, completion));
        } else if (record->token && isExpired(record->token->expireAt)) {
            qCInfo(lcNetwork) << "the stored sign-in has expired; signing the device in again";
            // This request is refused at once, not held; the empty waiter starts a sign-in for the
            // sake of later requests.
            completion(RequestError::adaptation(TokenError::uninit));
            renewDeviceSignIn(std::nullopt);
        } else {
            completion(request);
        }
        return;
    }
    if (state.appState != AppState::binged)
        renewDeviceSignIn(qMakePair(request, completion));
    else
        completion(RequestError::adaptation(TokenError::invalidToken));
}

void TokenAdapter::renewDeviceSignIn(const std::optional<QPair<QNetworkRequest, Completion>> &waiter)
{
    if (waiter)
        m_waitingRequests.append(*waiter);
    if (m_renewalRunning)
        return;
    m_renewalRunning = true;
    qCInfo(lcNetwork) << "device sign-in started";
    AINetwork::deviceLogin()->responseDecodable<SignInReply>(
        m_queue.context(), [this](const RequestResult<SignInReply> &reply) { finishRenewal(reply); });
}

void TokenAdapter::finishRenewal(const RequestResult<SignInReply> &reply)
{
    // Set after a failure too, so a stored device record is then used until it expires.
    m_renewedThisRun = true;
    std::optional<RequestError> failure;
    std::optional<ResultModel> record;
    if (!reply.ok()) {
        failure = reply.error();
    } else if (reply.value().code != 0) {
        // A refused sign-in is no sign-in: nothing is stored and the waiting requests fail.
        failure = RequestError::service(reply.value().code, reply.value().msg,
                                        QJsonObject{{QStringLiteral("code"), reply.value().code},
                                                    {QStringLiteral("msg"), reply.value().msg}});
    } else {
        record = reply.value().data;
    }

    if (record) {
        qCInfo(lcNetwork) << "device sign-in succeeded";
        SignInContext::shared().raiseAppState(AppState::unbing);
        SignInContext::shared().saveUserLoginInfo(*record);
    } else {
        qCWarning(lcNetwork).noquote() << "device sign-in failed:" << failure->description;
    }

    // Copied and reset before the completions run, so a renewal started afterwards begins with an
    // empty list and no request is answered twice.
    const QList<QPair<QNetworkRequest, Completion>> waiting = m_waitingRequests;
    m_waitingRequests.clear();
    m_renewalRunning = false;
    for (const auto &[request, completion] : waiting) {
        if (failure) {
            completion(*failure);
            continue;
        }
        QNetworkRequest resumed = request;
        // Only service addresses get the token; a held request to another host resumes unchanged.
        if (AINetwork::isServiceURL(resumed.url()))
            resumed.setRawHeader("Authorization",
                                 record->token ? record->token->token.toUtf8() : QByteArray());
        completion(resumed);
    }
}
