#pragma once

#include "App/Login/SignInRecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class SecretStore;
class SettingsStore;

// Keeps the sign-in record: its secrets ("token", "refresh_token") in the secret store, the rest as JSON
// under "userLoginInfo" in the app-group suite. The secret store answers later, so saves run one after
// another in call order; a record's secrets are kept before the suite is written, so whoever follows the
// suite's value finds the secrets already there.
class LoginRecordStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kSecretKey = "userLoginInfo";
    using Loaded = std::function<void(const std::optional<SignInRecord> &record)>;

    LoginRecordStore(SettingsStore *suite, SecretStore &secrets, QObject *parent = nullptr);

    bool hasSuite() const { return m_suite != nullptr; }
    // None removes the record (the suite first, then its secrets). `done` runs once the suite holds the
    // outcome.
    void save(const std::optional<SignInRecord> &record, std::function<void()> done = {});
    // Whether saves are still under way.
    bool busy() const { return !m_steps.isEmpty(); }
    void load(Loaded done) const;
    // The record that suite data stands for, joined with the stored secrets; none when it does not decode.
    void decode(const QByteArray &data, Loaded done) const;
    QByteArray storedData() const;
    void removeStoredData();

private:
    using Step = std::function<void(std::function<void()> next)>;
    void enqueue(Step step);
    void runNext();

    SettingsStore *m_suite;
    SecretStore &m_secrets;
    QList<Step> m_steps;
};
