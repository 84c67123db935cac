/*
 * Exchanges an ID token for the service's sign-in record. `oauthOneTapRequest` only builds the
 * POST; `oauthOneTap` sends it, decodes the reply and hands a good record to SignInContext before
 * reporting success. Every outcome ends in a single call of the completion, with an error or with
 * none.
 */
#include "Service/OAuthLoginEndpoints.h"

#include "Service/NetworkLog.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/SignInContext.h"
#include "Service/TokenAdapter.h"
#include "Service/UserLogin.h"

#include <QJsonObject>

namespace AINetwork {

namespace {
// Relative to the service's base address, which `serviceURL` supplies.
const QString oneTapPath = QStringLiteral("/v1/user/oauth/oauth_one_tap");
} // namespace

std::shared_ptr<ServiceRequest> oauthOneTapRequest(const QString &idToken, const QString &platform)
{
    const PublicConfigure &configure = PublicConfigure::shared();
    const QJsonObject body{{QStringLiteral("app_name"), appName()},
                           {QStringLiteral("app_version"), configure.appVersion()},
                           {QStringLiteral("from"), QStringLiteral("mac")},
                           {QStringLiteral("id_token"), idToken},
                           {QStringLiteral("device_id"), configure.deviceId()},
                           {QStringLiteral("platform"), platform}};
    // The only common header is the signed-in user's token, which has no place in a sign-in.
    return request(serviceURL(oneTapPath), QByteArrayLiteral("POST"), body, TokenAdapter::excludeHeaders(),
                   nullptr, /*useCommonHeaders=*/false);
}

void oauthOneTap(const QString &idToken, const QString &platform, QObject *context,
                 OneTapCompletion completion)
{
    using Reply = ResultNoDataModal<UserLogin::ResultModel>;
    oauthOneTapRequest(idToken, platform)
        ->response(context, [completion = std::move(completion)](const RequestResult<RawReply> &reply) {
            // The result holds either an error or a value, so the failure is dealt with before
            // `value()` is touched. Each failing branch returns, which keeps the completion from
            // being called twice.
            if (!reply.ok()) {
                // The 0 stands in only for the log line when the error carries no service code.
                qCInfo(lcNetwork).noquote() << "one-tap sign-in failed, status" << reply.error().httpStatus
                                            << "code" << reply.error().serviceCode().value_or(0);
                completion(nsErrorFromRequestError(reply.error()));
                return;
            }
            QString why;
            // A reply can arrive well and still not decode; the caller then gets a decoding error
            // with the reader's reason.
            const std::optional<Reply> envelope = Reply::fromJson(reply.value().body, &why);
            if (!envelope) {
                qCInfo(lcNetwork).noquote() << "one-tap sign-in: the reply does not decode:" << why;
                completion(nsErrorFromRequestError(RequestError::decoding(why)));
                return;
            }
            qCInfo(lcNetwork).noquote() << "one-tap sign-in: status" << reply.value().httpStatus << "code"
                                        << envelope->code;
            // Code 0 without a record is a failure too, as there is nothing to store. The error
            // then carries code 0, so callers must test whether an error is present and not
            // whether its code differs from 0.
            if (envelope->code != 0 || !envelope->data) {
                completion(ServiceError{envelope->msg, envelope->code});
                return;
            }
            // Stored before the completion runs, so the caller is told of success only after the
            // record was handed over.
            SignInContext::shared().saveUserLoginInfo(*envelope->data);
            completion(std::nullopt);
        });
}

} // namespace AINetwork
