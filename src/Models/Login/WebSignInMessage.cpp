#include "Models/Login/WebSignInMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace WebSignInMessage {

QString readText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers without an exponent or a ".0".
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

qint64 readInteger(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = std::trunc(value.toDouble());
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return 0;
        return qint64(number);
    }
    case QJsonValue::String: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
        const double fraction = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(fraction) && std::abs(fraction) < 9.2e18 ? qint64(std::trunc(fraction)) : 0;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

std::optional<SignInRecord> read(const QJsonValue &body)
{
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (!data.isString())
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(data.toString().toUtf8()).object();
    const QJsonValue loginData = root.value(QLatin1String("loginData"));
    if (!loginData.isObject())
        return std::nullopt;
    const QJsonObject account = loginData.toObject();
    const QJsonObject token = account.value(QLatin1String("token")).toObject();
    const QString tokenText = readText(token.value(QLatin1String("token")));
    if (tokenText.isEmpty())
        return std::nullopt;
    const auto text = [&account](const char *key) { return readText(account.value(QLatin1String(key))); };
    const QJsonObject record{
        {QStringLiteral("id"), text("id")},
        {QStringLiteral("email"), text("email")},
        {QStringLiteral("phone"), text("phone")},
        {QStringLiteral("avatar"), text("avatar")},
        {QStringLiteral("register_type"), text("register_type")},
        {QStringLiteral("nickname"), text("nickname")},
        {QStringLiteral("token"),
         QJsonObject{{QStringLiteral("token"), tokenText},
                     {QStringLiteral("refresh_token"), readText(token.value(QLatin1String("refresh_token")))},
                     {QStringLiteral("expire_at"), readInteger(token.value(QLatin1String("expire_at")))},
                     {QStringLiteral("refresh_expire_at"),
                      readInteger(token.value(QLatin1String("refresh_expire_at")))}}}};
    return SignInRecord::fromJson(record);
}

} // namespace WebSignInMessage
