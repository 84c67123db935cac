#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace AINetwork::UserLogin {

// The device sign-in request's body.
struct RequestModal
{
    QString app_name;
    QString app_version;
    QString device_id;

    QJsonObject toJson() const;
};

// The sign-in record every kind of sign-in produces; stored JSON-encoded with these keys.
struct ResultModel
{
    struct Token
    {
        QString token; // the value of the "Authorization" header
        qint64 expireAt = 0;
        QString refreshToken;
        qint64 refreshExpireAt = 0;

        bool operator==(const Token &) const = default;
    };

    QString id;
    QString email;
    QString phone;
    QString avatar;
    QString registerType; // a device sign-in's begins with "device"
    QString nickName;
    std::optional<Token> token;

    bool isDeviceSignIn() const { return registerType.startsWith(QLatin1String("device")); }

    // Fails (with `why`) when a required key is missing, null or of another type, or when a token has
    // characters outside printable ASCII (it goes into request headers).
    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
    QJsonObject toJson() const;

    bool operator==(const ResultModel &) const = default;
};

} // namespace AINetwork::UserLogin
