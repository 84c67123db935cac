/*
 * Judges a reply before it is decoded and sets off what its code demands: a sign-in request, a log
 * entry, an analytics event or an error. validation() calls handleResultCode() for each code that
 * fits an int, and then decides by itself whether the request fails. The two stream functions
 * reuse this for answers without a request at hand, and send failures to the configured error
 * callback instead of returning them.
 */
#include "Service/Pipeline/ReplyValidation.h"

#include "Foundation/Log/GAEvent.h"
#include "Service/NetworkLog.h"
#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/LogRedaction.h"
#include "Service/PublicConfigure.h"
#include "Service/SignInContext.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {
void reportToErrorCallBack(const RequestError &error, const std::optional<QNetworkRequest> &request)
{
    if (const auto callback = AINetwork::PublicConfigure::shared().errorCallBack())
        callback(error, request);
}
} // namespace

namespace AINetwork {

std::optional<RequestError> validation(const std::optional<QNetworkRequest> &request,
                                       std::optional<int> httpStatus, const QByteArray &body)
{
    if (body.isEmpty()) {
        // A 204 without a body passes, a 404 fails with code 404, and no HTTP response at all
        // fails with code 0.
        if (httpStatus && *httpStatus >= 200 && *httpStatus < 400)
            return std::nullopt;
        return RequestError::missingBody(httpStatus.value_or(0));
    }

    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject reply = document.object();
    const QJsonValue msg = reply.value(QLatin1String("msg"));
    const std::optional<qint64> code = JsonReader::toInt64(reply.value(QLatin1String("code")));
    // A body that is no envelope is no failure here; whoever decodes it decides. It is logged only
    // when there is an HTTP status, so ordinary stream chunks stay quiet.
    if (!document.isObject() || !msg.isString() || !code) {
        if (httpStatus) {
            const QString url = request ? request->url().toString() : QString();
            qCCritical(lcNetwork).noquote() << "other URL = " + url;
        }
        return std::nullopt;
    }

    // A code outside the range of codes is no valid code; cut to 32 bits it could read as success.
    if (*code < std::numeric_limits<int>::min() || *code > std::numeric_limits<int>::max()) {
        qCCritical(lcNetwork).noquote()
            << "service replied an out-of-range code to" << (request ? request->url().path() : QString());
        return RequestError::decoding(QStringLiteral("reply: key \"code\" is out of range"));
    }
    // The range test above keeps this cast exact; without it 4294967296 would turn into 0.
    const int resultCode = int(*code);
    handleResultCode(resultCode);
    if (resultCode == 0)
        return std::nullopt;

    const QString path = request ? request->url().path() : QString();
    qCCritical(lcNetwork).noquote() << "service replied code" << resultCode << "to" << path << ":"
                                    << redactedForLog(body);
    // Codes 1003 to 1005 are not in this list: handleResultCode() may ask for a sign-in because of
    // them, yet the reply goes on to the decoder.
    if (resultCode == 1001 || resultCode == 1002 || resultCode == 1006) {
        // This does not depend on appInitAble(), and it covers 1006, for which handleResultCode()
        // leaves the state alone.
        AINetwork::SignInContext::shared().raiseAppState(AINetwork::AppState::binged);
        return RequestError::tokenInvalid(reply, httpStatus.value_or(0));
    }
    QVariantMap parameters{
        {QStringLiteral("error"), QStringLiteral("response code error: %1").arg(resultCode)}};
    if (!path.isEmpty())
        parameters.insert(QStringLiteral("path"), path);
    Analytics::log(GAEvent::Network_error, parameters);
    return std::nullopt;
}

// Codes 1001 to 1005 change the app state and ask for a sign-in without a message; 1006 only asks,
// with a text to show. Any other code, 0 included, returns early, which is why validation() can
// call this before it tests for success.
void handleResultCode(int code)
{
    AINetwork::SignInContext &context = AINetwork::SignInContext::shared();
    const bool forced = code >= 1001 && code <= 1005;
    if ((!forced && code != 1006) || !context.appInitAble())
        return;
    if (forced) {
        context.raiseAppState(AINetwork::AppState::binged);
        context.requestSignIn({false, QString()});
    } else {
        context.requestSignIn({true, QCoreApplication::translate("AINetwork", "Please sign in to continue")});
    }
    Analytics::log(GAEvent::Sign_track_event,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("networkList")}});
}

// An empty chunk counts as a missing body and is reported with code 0, because there is no HTTP
// status to excuse it.
void streamReplyCheck(const QByteArray &reply)
{
    if (const std::optional<RequestError> error = validation(std::nullopt, std::nullopt, reply))
        reportToErrorCallBack(*error, std::nullopt);
}

void streamEndCheck(const std::optional<RequestError> &error)
{
    if (error)
        reportToErrorCallBack(*error, std::nullopt);
}

} // namespace AINetwork
