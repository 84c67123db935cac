/*
 * Runs the three steps of the phone sign-in: fetch a captcha image, ask for a login code, and log
 * in with that code. Each step has a function that builds its request and one that sends it
 * through the shared `send` template, which logs and decodes the reply before the step judges the
 * service's code. Nothing is kept between the steps, so the caller carries the phone number,
 * captcha and key from one to the next. Only a successful login changes shared state, by handing
 * the record to SignInContext.
 */
#include "Service/PhoneLoginEndpoints.h"

#include "Service/NetworkLog.h"
#include "Service/PhoneLoginModels.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/SignInContext.h"
#include "Service/TokenAdapter.h"
#include "Service/UserLogin.h"

namespace AINetwork {

namespace {
// Each path serves both the request and its log line, so the two cannot drift apart.
const QString imageCaptchaPath = QStringLiteral("/v1/user/phone/image_captcha");
const QString codePath = QStringLiteral("/v1/user/phone/login/captcha");
const QString loginPath = QStringLiteral("/v1/user/phone/login/verify");

// One line per reply: what was asked and how it ended, nothing of the body.
void logReply(const char *method, const QString &path, const RequestResult<RawReply> &reply,
              std::optional<int> code)
{
    // A failed request has no reply value to read, so its status and code come from the error.
    if (!reply.ok()) {
        const RequestError &error = reply.error();
        qCInfo(lcNetwork).noquote() << "phone sign-in:" << method << path << "failed, status"
                                    << error.httpStatus << "code" << error.serviceCode().value_or(0);
        return;
    }
    // "none" marks a reply that arrived but did not decode, and so differs from a real code 0.
    qCInfo(lcNetwork).noquote() << "phone sign-in:" << method << path << "status" << reply.value().httpStatus
                                << "code" << (code ? QString::number(*code) : QStringLiteral("none"));
}

// Sends `request` and decodes its reply into `Envelope`, logging the reply's line on the way.
template <class Envelope>
void send(const std::shared_ptr<ServiceRequest> &request, const char *method, const QString &path,
          QObject *context, std::function<void(const RequestResult<Envelope> &)> handler)
{
    // `method` is captured as a bare pointer and must outlive the reply; the callers pass string
    // literals, which do. The path is captured as a copy of the QString.
    request->response(
        context, [method, path, handler = std::move(handler)](const RequestResult<RawReply> &reply) {
            // The handler runs once per reply: with the request's error, the decoded envelope or a
            // decoding error.
            if (!reply.ok()) {
                logReply(method, path, reply, std::nullopt);
                handler(reply.error());
                return;
            }
            QString why;
            std::optional<Envelope> envelope = Envelope::fromJson(reply.value().body, &why);
            // The code is read before the envelope is moved into the handler, and the line is
            // logged before the handler can add its own.
            logReply(method, path, reply, envelope ? std::optional<int>(envelope->code) : std::nullopt);
            if (envelope)
                handler(std::move(*envelope));
            else
                handler(RequestError::decoding(why));
        });
}
} // namespace

std::shared_ptr<ServiceRequest> phoneImageCaptchaRequest()
{
    return request(serviceURL(imageCaptchaPath), QByteArrayLiteral("GET"), std::nullopt,
                   TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> phoneCodeRequest(const QString &phone, const QString &captcha,
                                                 const QString &key)
{
    // Filled by position as captcha, phone, key, while the parameters come as phone, captcha, key.
    // All three are texts, so a mix-up would compile unnoticed.
    const AIPhoneCode::RequestModal body{captcha, phone, key};
    return request(serviceURL(codePath), QByteArrayLiteral("POST"), body.toJson(),
                   TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> phoneLoginRequest(const QString &phone, const QString &code)
{
    const PublicConfigure &configure = PublicConfigure::shared();
    // Six texts filled by position; adding or reordering members of the record means changing this
    // list as well.
    const AIPhoneLogin::RequestModal body{
        appName(), configure.appVersion(), QStringLiteral("ios"), configure.deviceId(), phone, code};
    return request(serviceURL(loginPath), QByteArrayLiteral("POST"), body.toJson(),
                   TokenAdapter::excludeHeaders());
}

void getPhoneImageCaptcha(QObject *context, ImageCaptchaCompletion completion)
{
    using Reply = ResultModal<AIPhoneLoginImage::ResultModel>;
    send<Reply>(phoneImageCaptchaRequest(), "GET", imageCaptchaPath, context,
                [completion = std::move(completion)](const RequestResult<Reply> &reply) {
                    // Three outcomes in a fixed order: no usable reply, a reply with a refusing
                    // code, and success. Image and key are given only in the last, the error only
                    // in the first two.
                    if (!reply.ok()) {
                        completion(std::nullopt, std::nullopt, nsErrorFromRequestError(reply.error()));
                    } else if (reply.value().code != 0) {
                        // The text is fixed and only the code comes from the reply: code 7 gives
                        // "get image code error" with 7.
                        completion(std::nullopt, std::nullopt,
                                   ServiceError{QStringLiteral("get image code error"), reply.value().code});
                    } else {
                        // This envelope's `data` is no optional, unlike the login's, so code 0 is
                        // enough to read it.
                        completion(reply.value().data.image, reply.value().data.key, std::nullopt);
                    }
                });
}

void sendPhoneCode(const QString &phone, const QString &captcha, const QString &key, QObject *context,
                   PhoneCompletion completion)
{
    using Reply = ResultNoDataModal<AnyJson>;
    // The code alone decides here; whatever "data" holds is accepted as AnyJson and not looked at.
    send<Reply>(phoneCodeRequest(phone, captcha, key), "POST", codePath, context,
                [completion = std::move(completion)](const RequestResult<Reply> &reply) {
                    if (!reply.ok())
                        completion(nsErrorFromRequestError(reply.error()));
                    else if (reply.value().code != 0)
                        completion(ServiceError{QStringLiteral("get code error"), reply.value().code});
                    else
                        completion(std::nullopt);
                });
}

void phoneLogin(const QString &phone, const QString &code, QObject *context, PhoneCompletion completion)
{
    using Reply = ResultNoDataModal<UserLogin::ResultModel>;
    send<Reply>(phoneLoginRequest(phone, code), "POST", loginPath, context,
                [completion = std::move(completion)](const RequestResult<Reply> &reply) {
                    if (!reply.ok()) {
                        completion(nsErrorFromRequestError(reply.error()));
                        return;
                    }
                    // Unlike the two steps above, a refusal passes on the reply's own message.
                    // Code 0 without a record also ends here, giving an error whose code is 0, so
                    // a caller has to test for the error itself.
                    if (reply.value().code != 0 || !reply.value().data) {
                        completion(ServiceError{reply.value().msg, reply.value().code});
                        return;
                    }
                    // The test above guarantees a record, so it can be dereferenced. Saving comes
                    // before the completion, which may then rely on the record having been handed
                    // over.
                    SignInContext::shared().saveUserLoginInfo(*reply.value().data);
                    qCInfo(lcNetwork) << "phone sign-in succeeded";
                    completion(std::nullopt);
                });
}

} // namespace AINetwork
