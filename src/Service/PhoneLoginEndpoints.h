#pragma once

#include "Service/Pipeline/ServiceError.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The phone sign-in: an image captcha, a text-message code for a number (with the captcha's answer and
// key), then the sign-in with the number and the code. Every request carries the token adapter's
// exclusion header (no stored token, no guest sign-in on the way). Each sending function calls its
// completion once, on the thread of `context` (the main thread), and not at all once `context` is gone.
// The log gets method, path, HTTP status and reply code, never a body: the sign-in reply holds the tokens.
namespace AINetwork {

using ImageCaptchaCompletion =
    std::function<void(const std::optional<QString> &image, const std::optional<QString> &key,
                       const std::optional<ServiceError> &error)>;
using PhoneCompletion = std::function<void(const std::optional<ServiceError> &error)>;

// GET "/v1/user/phone/image_captcha", no query, no body.
std::shared_ptr<ServiceRequest> phoneImageCaptchaRequest();
// POST "/v1/user/phone/login/captcha" {"key", "captcha", "phone"}.
std::shared_ptr<ServiceRequest> phoneCodeRequest(const QString &phone, const QString &captcha,
                                                 const QString &key);
// POST "/v1/user/phone/login/verify" {"app_name", "app_version", "from": "ios", "phone", "device_id",
// "code"}.
std::shared_ptr<ServiceRequest> phoneLoginRequest(const QString &phone, const QString &code);

// The picture and key; a reply whose code is not 0 fails with domain "get image code error" and that code;
// a failed request (a reply that does not decode among them) with its description and code 0 or the code
// the refused reply carried.
void getPhoneImageCaptcha(QObject *context, ImageCaptchaCompletion completion);
// No error when the service accepted the request, whatever "data" holds; else domain "get code error".
void sendPhoneCode(const QString &phone, const QString &captcha, const QString &key, QObject *context,
                   PhoneCompletion completion);
// No error when the service answered code 0 with a record, which is then already handed to the shell to
// store; else the domain is the reply's "msg" and the code its "code" (0 for a success without a record), and
// nothing is stored.
void phoneLogin(const QString &phone, const QString &code, QObject *context, PhoneCompletion completion);

} // namespace AINetwork
