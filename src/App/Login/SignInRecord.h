#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The sign-in record every kind of sign-in ends in, in its JSON form (keys "id", "email", "phone",
// "avatar", "register_type", "nickname" and the optional "token" object with "token", "expire_at",
// "refresh_token", "refresh_expire_at"). The service client's record model converts to and from this
// JSON; the app shell reads only what it needs.
class SignInRecord
{
public:
    // None when a required key is missing, null or of the wrong type, or a token has characters outside
    // printable ASCII.
    static std::optional<SignInRecord> fromJson(const QJsonObject &json);
    QJsonObject toJson() const { return m_json; }

    QString id() const;
    QString registerType() const;
    // A device (guest) sign-in: the register type begins with "device".
    bool isDeviceSignIn() const;
    bool hasToken() const;
    // The "Authorization" value, when the record has a token.
    std::optional<QString> token() const;

    // The record without its secrets ("token" and "refresh_token" of the token object), and the secrets
    // alone; join() puts them back together.
    QJsonObject withoutSecrets() const;
    QJsonObject secrets() const;
    static QJsonObject join(const QJsonObject &withoutSecrets, const QJsonObject &secrets);

    bool operator==(const SignInRecord &other) const { return m_json == other.m_json; }

private:
    explicit SignInRecord(const QJsonObject &json);
    QJsonObject m_json;
};
