/*
 * Supplies a fixed application name and the version set on QCoreApplication, read anew at each
 * call.
 */
#include "CompletionAppInfo.h"

#include <QCoreApplication>

namespace AINetwork::CompletionAppInfo {

QString appName()
{
    return QStringLiteral("Kestrune_Mac");
}

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

} // namespace AINetwork::CompletionAppInfo
