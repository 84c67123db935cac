#pragma once

#include <QLockFile>
#include <QString>

// One program per store, whatever its runtime folder: a lock file beside the store, held for the program's
// life. The single-instance lock lives in the runtime folder, which a launch without XDG_RUNTIME_DIR (ssh,
// su, cron) finds elsewhere; this one does not move with it.
class StoreLock
{
public:
    // `folder`: the store's folder (made when missing).
    explicit StoreLock(const QString &folder);

    // False when another living program holds it (a lock left by a crashed one is taken over).
    bool tryLock();

private:
    QLockFile m_lock;
};
