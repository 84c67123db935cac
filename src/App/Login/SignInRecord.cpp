/*
 * Checks the JSON of a sign-in and splits it for storage. The constructor is private and
 * fromJson() does the checking, so the getters can read the required strings without testing them
 * again. secrets() and withoutSecrets() divide the token object so that its parts can be kept in
 * different places, and join() merges them into plain JSON that has to pass fromJson() again. Keys
 * that are not checked are kept as they came.
 */
#include "App/Login/SignInRecord.h"

#include "Service/Pipeline/HTTPHeaders.h"

namespace {
const QString kToken = QStringLiteral("token");
const QString kRefreshToken = QStringLiteral("refresh_token");

bool hasString(const QJsonObject &json, const QString &key)
{
    return json.value(key).isString();
}

// The token becomes the "Authorization" header of every later request: a line break in it would add
// headers of the sender's choosing.
bool hasHeaderText(const QJsonObject &json, const QString &key)
{
    return hasString(json, key) && HTTPHeaders::isSafeValue(json.value(key).toString());
}

// expire_at and refresh_expire_at are whole seconds.
bool hasInteger(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // toInteger() gives 0 for a number that is not whole, so 1.5 is compared with 0 and fails,
    // while 1700000000 equals itself and passes.
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}
} // namespace

SignInRecord::SignInRecord(const QJsonObject &json)
    : m_json(json)
{}

std::optional<SignInRecord> SignInRecord::fromJson(const QJsonObject &json)
{
    for (const char *key : {"id", "email", "phone", "avatar", "register_type", "nickname"}) {
        if (!hasString(json, QLatin1String(key)))
            return std::nullopt;
    }
    const QJsonValue token = json.value(kToken);
    // Absent and null both mean no token. Another value that is not an object, such as a string,
    // rejects the whole record.
    if (!token.isUndefined() && !token.isNull()) {
        const QJsonObject t = token.toObject();
        if (!token.isObject() || !hasHeaderText(t, kToken) || !hasHeaderText(t, kRefreshToken) ||
            !hasInteger(t, QStringLiteral("expire_at")) ||
            !hasInteger(t, QStringLiteral("refresh_expire_at")))
            return std::nullopt;
    }
    QJsonObject clean = json;
    // Null is stored as absent, so two records that differ only in this compare equal.
    if (token.isNull())
        clean.remove(kToken);
    return SignInRecord(clean);
}

QString SignInRecord::id() const
{
    return m_json.value(QStringLiteral("id")).toString();
}

QString SignInRecord::registerType() const
{
    return m_json.value(QStringLiteral("register_type")).toString();
}

bool SignInRecord::isDeviceSignIn() const
{
    return registerType().startsWith(QLatin1String("device"));
}

bool SignInRecord::hasToken() const
{
    return m_json.value(kToken).isObject();
}

std::optional<QString> SignInRecord::token() const
{
    if (!hasToken())
        return std::nullopt;
    return m_json.value(kToken).toObject().value(kToken).toString();
}

QJsonObject SignInRecord::withoutSecrets() const
{
    QJsonObject json = m_json;
    // The token object stays, with its expiry times, because it is how join() later knows that the
    // record had a token.
    if (hasToken()) {
        QJsonObject token = json.value(kToken).toObject();
        token.remove(kToken);
        token.remove(kRefreshToken);
        json.insert(kToken, token);
    }
    return json;
}

QJsonObject SignInRecord::secrets() const
{
    // An empty result means that there is nothing to keep; LoginRecordStore then removes the
    // stored secrets.
    if (!hasToken())
        return {};
    const QJsonObject token = m_json.value(kToken).toObject();
    return QJsonObject{{kToken, token.value(kToken)}, {kRefreshToken, token.value(kRefreshToken)}};
}

QJsonObject SignInRecord::join(const QJsonObject &withoutSecrets, const QJsonObject &secrets)
{
    QJsonObject json = withoutSecrets;
    // Secrets are merged only into an existing token object, so leftover ones cannot give a token
    // to a record saved without it.
    if (json.value(kToken).isObject()) {
        QJsonObject token = json.value(kToken).toObject();
        for (const QString &key : {kToken, kRefreshToken}) {
            if (secrets.contains(key))
                token.insert(key, secrets.value(key));
        }
        json.insert(kToken, token);
    }
    return json;
}
