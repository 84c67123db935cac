#pragma once

#include "Foundation/SecretStore.h"

#include <QHash>
#include <QMutex>

// Secrets kept for this run only: tests, and the fallback when no keyring answers. Memory answers at once.
class MemorySecretStore : public SecretStore
{
public:
    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const QByteArray &value, WriteDone done = {}) override;
    void remove(const QString &key, RemoveDone done = {}) override;

    // The value kept under `key`, read in place.
    std::optional<QByteArray> value(const QString &key) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_values;
};
