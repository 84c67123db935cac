/*
 * Splits a sign-in record between two stores and joins it again. save puts the secrets in the
 * secret store and the rest in the suite as compact JSON; load passes the suite's data to decode,
 * which adds the secrets back. Without a suite, saving does nothing and loading gives none.
 */
#include "App/Context/LoginRecordStore.h"

#include "App/Base/SecretStore.h"
#include "App/Base/SettingsStore.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcContext)

LoginRecordStore::LoginRecordStore(SettingsStore *suite, SecretStore &secrets)
    : m_suite(suite)
    , m_secrets(secrets)
{}

void LoginRecordStore::save(const std::optional<SignInRecord> &record)
{
    if (!m_suite)
        return;
    if (!record) {
        m_suite->setUserLoginInfo(QByteArray());
        m_secrets.remove(QString::fromLatin1(kSecretKey));
        m_suite->synchronize();
        return;
    }
    const QJsonObject secrets = record->secrets();
    // A record without secrets removes the old ones, which decode would otherwise join to the new
    // record. A failed write is only logged, and the rest of the record is still saved.
    if (secrets.isEmpty())
        m_secrets.remove(QString::fromLatin1(kSecretKey));
    else if (!m_secrets.write(QString::fromLatin1(kSecretKey),
                              QJsonDocument(secrets).toJson(QJsonDocument::Compact)))
        qCWarning(lcContext) << "the sign-in token could not be kept in the keyring";
    m_suite->setUserLoginInfo(QJsonDocument(record->withoutSecrets()).toJson(QJsonDocument::Compact));
    m_suite->synchronize();
}

std::optional<SignInRecord> LoginRecordStore::load() const
{
    return decode(storedData());
}

std::optional<SignInRecord> LoginRecordStore::decode(const QByteArray &data) const
{
    if (data.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // Missing secrets do not fail the decoding by themselves: the record is then joined with an
    // empty object.
    QJsonObject secrets;
    if (const auto stored = m_secrets.read(QString::fromLatin1(kSecretKey)))
        secrets = QJsonDocument::fromJson(*stored).object();
    return SignInRecord::fromJson(SignInRecord::join(document.object(), secrets));
}

QByteArray LoginRecordStore::storedData() const
{
    return m_suite ? m_suite->userLoginInfo() : QByteArray();
}

// Clears the suite's part only; the secrets stay, unlike with save(std::nullopt).
void LoginRecordStore::removeStoredData()
{
    if (!m_suite)
        return;
    m_suite->setUserLoginInfo(QByteArray());
    m_suite->synchronize();
}
