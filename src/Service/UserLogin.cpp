/*
 * Converts the sign-in request and the sign-in record to and from JSON. Reading is all or nothing:
 * fields are filled in as they come while the readers remember a failure, and the model is
 * returned only if neither the record nor its token failed. toJson writes the same keys that
 * fromJson reads, so a key renamed in one must be renamed in the other, and records already stored
 * would no longer match.
 */
#include "Service/UserLogin.h"

#include "Service/Pipeline/HTTPHeaders.h"
#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ReplyTextBounds.h"

namespace AINetwork::UserLogin {

QJsonObject RequestModal::toJson() const
{
    return {{QStringLiteral("app_name"), app_name},
            {QStringLiteral("app_version"), app_version},
            {QStringLiteral("device_id"), device_id}};
}

std::optional<ResultModel> ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    // Checked first because toObject() turns any other value into an empty object, and the reason
    // given would then be a missing key.
    if (!value.isObject()) {
        if (why)
            *why = QStringLiteral("sign-in record: not an object");
        return std::nullopt;
    }
    JsonReader reader(value.toObject(), QStringLiteral("sign-in record"));
    ResultModel model;
    model.id = reader.string(QStringLiteral("id"));
    // The account page shows these.
    model.email = ReplyTextBounds::cut(reader.string(QStringLiteral("email")), ReplyTextBounds::line);
    model.phone = ReplyTextBounds::cut(reader.string(QStringLiteral("phone")), ReplyTextBounds::line);
    model.avatar = reader.string(QStringLiteral("avatar"));
    // Kept uncut, as isDeviceSignIn tests how it begins: "device" and "device_id" both count,
    // "Device" does not.
    model.registerType = reader.string(QStringLiteral("register_type"));
    model.nickName = ReplyTextBounds::cut(reader.string(QStringLiteral("nickname")), ReplyTextBounds::line);
    // Without a token object the record can still be valid, with model.token empty; a token object
    // that is present but faulty fails the whole record.
    if (const std::optional<QJsonObject> tokenObject = reader.optionalObject(QStringLiteral("token"))) {
        JsonReader tokenReader(*tokenObject, QStringLiteral("token record"));
        Token token;
        token.token = tokenReader.string(QStringLiteral("token"));
        token.expireAt = tokenReader.int64(QStringLiteral("expire_at"));
        token.refreshToken = tokenReader.string(QStringLiteral("refresh_token"));
        token.refreshExpireAt = tokenReader.int64(QStringLiteral("refresh_expire_at"));
        // The token becomes the "Authorization" header of every later request.
        if (tokenReader.ok() && !HTTPHeaders::isSafeValue(token.token))
            tokenReader.fail(QStringLiteral("token record: key \"token\" has characters outside printable ASCII"));
        // The ok() test before each check keeps the first problem as the one reported.
        if (tokenReader.ok() && !HTTPHeaders::isSafeValue(token.refreshToken))
            tokenReader.fail(
                QStringLiteral("token record: key \"refresh_token\" has characters outside printable ASCII"));
        if (tokenReader.ok())
            model.token = token;
        else
            reader.fail(tokenReader.error());
    }
    if (!reader.ok()) {
        if (why)
            *why = reader.error();
        return std::nullopt;
    }
    return model;
}

QJsonObject ResultModel::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("avatar"), avatar},
                       {QStringLiteral("register_type"), registerType},
                       {QStringLiteral("nickname"), nickName}};
    // A record without a token gets no "token" key at all, rather than an empty object that
    // fromJson would reject for its missing keys.
    if (token) {
        object.insert(QStringLiteral("token"),
                      QJsonObject{{QStringLiteral("token"), token->token},
                                  {QStringLiteral("expire_at"), token->expireAt},
                                  {QStringLiteral("refresh_token"), token->refreshToken},
                                  {QStringLiteral("refresh_expire_at"), token->refreshExpireAt}});
    }
    return object;
}

} // namespace AINetwork::UserLogin
