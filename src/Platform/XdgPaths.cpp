/*
 * Resolves the user's base directories from environment variables, falling back to standard places
 * under the home folder, or to a per-user folder in the temporary directory for runtime files.
 * Variables are read anew on each call.
 */
#include "Platform/XdgPaths.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {
// Relative values are not allowed for XDG base directories and are ignored.
QString fromEnvironment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    // "/data//state/" is returned as "/data/state"; "state" is relative and gives the fallback.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return fallback;
}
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

QString XdgPaths::runtimeDir()
{
    // An empty fallback marks the variable as unusable, which leads on to the temporary directory.
    const QString dir = fromEnvironment("XDG_RUNTIME_DIR", QString());
    if (!dir.isEmpty())
        return dir;
    // The user id keeps users of one temporary directory apart: id 1000 gives orbel-runtime-1000.
    const QString fallback = QDir::tempPath() + QStringLiteral("/orbel-runtime-%1").arg(::getuid());
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fallback;
}

QString XdgPaths::logFolder()
{
    return stateHome() + QStringLiteral("/Orbel/logs");
}
