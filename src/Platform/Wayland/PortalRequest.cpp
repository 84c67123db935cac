/*
 * Works out where a call's answer will arrive: ":1.42" with token "orbel1" gives a path ending in
 * "/request/1_42/orbel1".
 */
#include "Platform/Wayland/PortalRequest.h"

namespace PortalRequest {

QString requestPath(const QDBusConnection &bus, const QString &token)
{
    // ":1.42" becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/%1/%2").arg(sender, token);
}

} // namespace PortalRequest
