#pragma once

#include "App/Base/MemorySecretStore.h"
#include "App/Base/SecretStore.h"

// Secrets in the desktop keyring (Secret Service, KWallet) through qtkeychain. Each call waits at most
// `timeoutMs`; when the keyring does not answer, the secret is kept in memory for this run and the log
// says so once.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(int timeoutMs = 3000);

    std::optional<QByteArray> read(const QString &key) override;
    bool write(const QString &key, const QByteArray &value) override;
    void remove(const QString &key) override;

private:
    void noteFallback(const QString &why);

    int m_timeoutMs;
    bool m_warned = false;
    MemorySecretStore m_memory;
};
