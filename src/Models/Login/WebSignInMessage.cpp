/*
 * Turns a message posted by the sign-in page into a SignInRecord. The "data" text is itself JSON,
 * so it is parsed a second time, and its "loginData" object is rebuilt field by field in the
 * layout handed to SignInRecord::fromJson, which decides the final result. Numbers and texts pass
 * through LooseJson on the way.
 */
#include "Models/Login/WebSignInMessage.h"

#include "Store/Entities/LooseJson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace WebSignInMessage {

std::optional<SignInRecord> read(const QJsonValue &body)
{
    // A body that is no object reads as an empty one, so null or a bare text fails the test below.
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (!data.isString())
        return std::nullopt;
    // Text that is not JSON, or holds an array, gives an empty object and so ends at the
    // "loginData" test.
    const QJsonObject root = QJsonDocument::fromJson(data.toString().toUtf8()).object();
    const QJsonValue loginData = root.value(QLatin1String("loginData"));
    if (!loginData.isObject())
        return std::nullopt;
    const QJsonObject account = loginData.toObject();
    const QJsonObject token = account.value(QLatin1String("token")).toObject();
    const QString tokenText = LooseJson::text(token.value(QLatin1String("token")));
    if (tokenText.isEmpty())
        return std::nullopt;
    const auto text = [&account](const char *key) {
        return LooseJson::text(account.value(QLatin1String(key)));
    };
    const QJsonObject record{
        {QStringLiteral("id"), text("id")},
        {QStringLiteral("email"), text("email")},
        {QStringLiteral("phone"), text("phone")},
        {QStringLiteral("avatar"), text("avatar")},
        {QStringLiteral("register_type"), text("register_type")},
        {QStringLiteral("nickname"), text("nickname")},
        {QStringLiteral("token"),
         QJsonObject{
             {QStringLiteral("token"), tokenText},
             {QStringLiteral("refresh_token"), LooseJson::text(token.value(QLatin1String("refresh_token")))},
             {QStringLiteral("expire_at"), LooseJson::integer(token.value(QLatin1String("expire_at")))},
             {QStringLiteral("refresh_expire_at"),
              LooseJson::integer(token.value(QLatin1String("refresh_expire_at")))}}}};
    return SignInRecord::fromJson(record);
}

} // namespace WebSignInMessage
