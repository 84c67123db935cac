#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The bodies and replies of the phone sign-in's three requests.
namespace AINetwork {

namespace AIPhoneLoginImage {
// The captcha: "key" identifies it (it goes back with the code request), "image" is Base64 PNG text with or
// without "data:image/png;base64,", "expire_at" is optional and read by nobody.
struct ResultModel
{
    QString key;
    QString image;
    std::optional<qint64> expireAt;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};
} // namespace AIPhoneLoginImage

namespace AIPhoneCode {
struct RequestModal
{
    QString captcha;
    QString phone;
    QString key;

    QJsonObject toJson() const;
};
} // namespace AIPhoneCode

namespace AIPhoneLogin {
struct RequestModal
{
    QString appName;
    QString appVersion;
    QString from;
    QString deviceId;
    QString phone;
    QString code;

    QJsonObject toJson() const;
};
} // namespace AIPhoneLogin

} // namespace AINetwork
