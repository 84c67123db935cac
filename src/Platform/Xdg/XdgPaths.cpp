/*
 * Works out the user's base directories from the environment, with fallbacks under the home
 * folder, and picks a private runtime folder. The simple getters read the environment on each
 * call, so nothing is cached. runtimeDir() tries its candidates in order and lets
 * ensurePrivateFolder() create or reject each one.
 */
#include "Platform/Xdg/XdgPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcPaths, "orbel.platform.paths")

namespace {
// Relative values are not allowed for XDG base directories and are ignored.
QString fromEnvironment(const char *name, const QString &fallback)
{
    // "/data//state/" becomes "/data/state"; an empty value or a relative one such as "state"
    // gives the fallback.
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return fallback;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

QString XdgPaths::stateHome()
{
    return fromEnvironment("XDG_STATE_HOME", QDir::homePath() + QStringLiteral("/.local/state"));
}

QString XdgPaths::configHome()
{
    return fromEnvironment("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}

QString XdgPaths::dataHome()
{
    return fromEnvironment("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QString XdgPaths::cacheHome()
{
    return fromEnvironment("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache"));
}

bool XdgPaths::ensurePrivateFolder(const QString &path, bool repairMode)
{
    QFileInfo info(path);
    // exists() follows links, so a dangling link looks missing; the isSymLink() test keeps it from
    // being treated as a folder to create.
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.absolutePath());
        // The mode is given at creation, so the folder is not open to others even briefly.
        QDir().mkdir(path, kOwnerOnly);
        // QFileInfo caches what it read; without this the checks below would still see a missing
        // folder.
        info.refresh();
    }
    // isDir() is also true for a link to a folder, so links are refused separately.
    if (info.isSymLink() || !info.isDir()) {
        qCWarning(lcPaths).noquote() << path << "is not a folder; not used";
        return false;
    }
    if (info.ownerId() != ::getuid()) {
        qCWarning(lcPaths).noquote() << path << "belongs to another user; not used";
        return false;
    }
    // One group or other bit is enough: 0750 is refused, or narrowed to 0700 with `repairMode`.
    if (info.permissions() & kOthers) {
        if (!repairMode || !QFile::setPermissions(path, kOwnerOnly)) {
            qCWarning(lcPaths).noquote() << path << "is open to other users; not used";
            return false;
        }
    }
    return true;
}

QString XdgPaths::runtimeDir()
{
    // The empty fallback tells an unset or relative variable apart from a usable one.
    const QString fromEnv = fromEnvironment("XDG_RUNTIME_DIR", QString());
    if (!fromEnv.isEmpty() && ensurePrivateFolder(fromEnv))
        return fromEnv;
    const QString shared = QDir::tempPath() + QStringLiteral("/orbel-runtime-%1").arg(::getuid());
    if (ensurePrivateFolder(shared))
        return shared;
    // Under the user's own home, where no one else can have made it.
    const QString own = cacheHome() + QStringLiteral("/Orbel/runtime");
    ensurePrivateFolder(own, true);
    return own;
}

QString XdgPaths::logFolder()
{
    return stateHome() + QStringLiteral("/Orbel/logs");
}
