#pragma once

#include "App/Context/SignInRecord.h"

#include <QByteArray>

class SecretStore;
class SettingsStore;

// Keeps the sign-in record: its secrets ("token", "refresh_token") in the secret store, the rest as JSON
// under "userLoginInfo" in the app-group suite. Writing the suite comes last, so whoever follows the
// suite's value finds the secrets already there.
class LoginRecordStore
{
public:
    static constexpr const char *kSecretKey = "userLoginInfo";

    LoginRecordStore(SettingsStore *suite, SecretStore &secrets);

    bool hasSuite() const { return m_suite != nullptr; }
    // None removes the record (and its secrets).
    void save(const std::optional<SignInRecord> &record);
    std::optional<SignInRecord> load() const;
    // The record that suite data stands for, joined with the stored secrets; none when it does not decode.
    std::optional<SignInRecord> decode(const QByteArray &data) const;
    QByteArray storedData() const;
    void removeStoredData();

private:
    SettingsStore *m_suite;
    SecretStore &m_secrets;
};
