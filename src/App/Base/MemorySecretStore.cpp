/*
 * Keeps secrets in a hash in memory, with one mutex that makes calls from several threads take
 * turns.
 */
#include "App/Base/MemorySecretStore.h"

std::optional<QByteArray> MemorySecretStore::read(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // A missing key gives nullopt, which stays distinct from a stored empty value.
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySecretStore::write(const QString &key, const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    return true;
}

void MemorySecretStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_values.remove(key);
}
