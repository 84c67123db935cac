/*
 * Makes the store's folder before any lock attempt and turns off expiry by age, so a long-held
 * lock stays valid.
 */
#include "Platform/StoreLock.h"

#include "Foundation/Settings/PrivateFiles.h"

#include <QDir>

StoreLock::StoreLock(const QString &folder)
    : m_lock(QDir(folder).filePath(QStringLiteral("orbel-store.lock")))
{
    PrivateFiles::makeFolder(folder);
    m_lock.setStaleLockTime(0);
}

bool StoreLock::tryLock()
{
    return m_lock.tryLock(100);
}
