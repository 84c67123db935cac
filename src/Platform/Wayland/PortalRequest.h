#pragma once

#include <QDBusConnection>
#include <QString>

// The desktop portal's calls that answer later: the answer is a Response signal of a Request object whose
// path the caller can know before the call, from its own bus name and the call's handle token. The portal
// sends that signal to the caller's connection alone, so it is listened for on the connection that calls.
namespace PortalRequest {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString interface = QStringLiteral("org.freedesktop.portal.Request");
inline const QString response = QStringLiteral("Response");

// The Request object a call made on `bus` with `token` as its "handle_token" answers on.
QString requestPath(const QDBusConnection &bus, const QString &token);

} // namespace PortalRequest
