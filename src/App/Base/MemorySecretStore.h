#pragma once

#include "App/Base/SecretStore.h"

#include <QHash>
#include <QMutex>

// Secrets kept for this run only: tests, and the fallback when no keyring answers.
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QByteArray> read(const QString &key) override;
    bool write(const QString &key, const QByteArray &value) override;
    void remove(const QString &key) override;

private:
    QMutex m_mutex;
    QHash<QString, QByteArray> m_values;
};
