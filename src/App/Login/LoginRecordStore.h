#pragma once

#include "App/Login/SignInRecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class SecretStore;
class SettingsStore;

// Keeps the sign-in record: its secrets ("token", "refresh_token") in the secret store, the rest as JSON
// under "userLoginInfo" in the app-group suite. The secret store answers later, so saves run one after
// another in call order; a record's secrets are kept before the suite is written, so whoever follows the
// suite's value finds the secrets already there. A removal wins over the saves still waiting: they are
// dropped (the one under way writes nothing to the suite), and a step the secret store leaves unanswered is
// given up after kStepTimeoutMs, so the queue always moves on.
class LoginRecordStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kSecretKey = "userLoginInfo";
    static constexpr int kStepTimeoutMs = 5000;
    using Loaded = std::function<void(const std::optional<SignInRecord> &record)>;

    LoginRecordStore(SettingsStore *suite, SecretStore &secrets, QObject *parent = nullptr);

    bool hasSuite() const { return m_suite != nullptr; }
    // None removes the record: the suite at once, then its secrets in turn. `done` runs once the suite
    // holds the outcome (at once for a save a removal dropped).
    void save(const std::optional<SignInRecord> &record, std::function<void()> done = {});
    // Whether saves are still under way.
    bool busy() const { return !m_steps.isEmpty(); }
    // Whether a save still under way will write a record to the suite.
    bool recordPending() const;
    void load(Loaded done) const;
    // The record that suite data stands for, joined with the stored secrets; none when it does not decode.
    void decode(const QByteArray &data, Loaded done) const;
    QByteArray storedData() const;
    void removeStoredData();

private:
    struct Step
    {
        std::function<void(std::function<void()> next)> run;
        bool writesRecord = false;
        // Set when a removal supersedes a save under way: its answer writes nothing.
        std::shared_ptr<bool> dropped = std::make_shared<bool>(false);
        std::function<void()> done;
    };
    void enqueue(Step step);
    void runNext();
    void finishStep(quint64 generation);

    SettingsStore *m_suite;
    SecretStore &m_secrets;
    QList<Step> m_steps;
    // Counts started steps: an answer or time-out for an older one does nothing.
    quint64 m_generation = 0;
};
