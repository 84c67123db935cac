#pragma once

#include "Foundation/MemorySecretStore.h"
#include "Foundation/SecretStore.h"

#include <QObject>

#include <optional>

namespace QKeychain {
class Job;
}

// Secrets in the desktop keyring (Secret Service, KWallet) through qtkeychain. Every call starts a job and
// returns; the job's end answers on the main loop, or `timeoutMs` does when the keyring does not answer.
// Without a keyring the secret is kept in memory for this run, and the log says so once.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(int timeoutMs = 3000);

    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const QByteArray &value, WriteDone done = {}) override;
    void remove(const QString &key, RemoveDone done = {}) override;

private:
    // Runs `job`; `finish` gets the failure (none on success or a missing entry) once, queued on the loop.
    void run(QKeychain::Job *job, std::function<void(const std::optional<QString> &failure)> finish);
    void noteFallback(const QString &why);

    int m_timeoutMs;
    bool m_warned = false;
    MemorySecretStore m_memory;
    // Answers go through this object: none arrives once the store is gone.
    QObject m_answers;
};
