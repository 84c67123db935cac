/*
 * Keeps secrets in a hash guarded by a mutex and runs each callback before the call returns. The
 * lock is released before the callback, so a callback may use the store again without deadlock.
 */
#include "Foundation/MemorySecretStore.h"

std::optional<QByteArray> MemorySecretStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(key);
    // A missing key gives nullopt, which differs from a key stored with empty bytes.
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecretStore::read(const QString &key, ReadDone done)
{
    const std::optional<QByteArray> kept = value(key);
    if (done)
        done(kept);
}

void MemorySecretStore::write(const QString &key, const QByteArray &value, WriteDone done)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    if (done)
        done(true);
}

void MemorySecretStore::remove(const QString &key, RemoveDone done)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
    }
    if (done)
        done();
}
