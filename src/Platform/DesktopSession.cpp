/*
 * Works out the session kind and desktop from Qt's platform name and three environment variables.
 * choosePlatform() has to run before the application object, because Qt reads QT_QPA_PLATFORM
 * while creating it; current() comes after and keeps its first result.
 */
#include "Platform/DesktopSession.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "orbel.platform.session")

namespace {
// A session type that is set decides alone: "x11" gives false even with WAYLAND_DISPLAY set. Only
// an empty type falls back on that variable.
bool waylandSession(const QByteArray &sessionType, const QByteArray &waylandDisplay)
{
    return sessionType.compare("wayland", Qt::CaseInsensitive) == 0 ||
           (sessionType.isEmpty() && !waylandDisplay.isEmpty());
}
} // namespace

DesktopSession DesktopSession::detect(const QString &platformName, const QByteArray &sessionType,
                                      const QByteArray &waylandDisplay, const QByteArray &currentDesktop)
{
    DesktopSession session;
    const bool wayland = waylandSession(sessionType, waylandDisplay);
    if (platformName.startsWith(QLatin1String("wayland"))) {
        session.m_kind = Kind::wayland;
    } else if (platformName == QLatin1String("xcb")) {
        // Qt on xcb inside a Wayland session counts as wayland, so isX11() is false and callers
        // that test it leave X11 alone.
        session.m_kind = wayland ? Kind::wayland : Kind::x11;
        session.m_throughXWayland = wayland;
    }
    // The first known name wins: "pop:GNOME" skips "pop" and gives gnome. With no known name the
    // desktop stays other.
    for (const QByteArray &name : currentDesktop.split(':')) {
        const QByteArray lower = name.trimmed().toLower();
        if (lower == "gnome" || lower == "ubuntu" || lower == "gnome-classic") {
            session.m_desktop = Desktop::gnome;
            break;
        }
        if (lower == "kde") {
            session.m_desktop = Desktop::kde;
            break;
        }
    }
    return session;
}

const DesktopSession &DesktopSession::current()
{
    // Runs once, at the first call. A call before the application object exists would fix the kind
    // as other for the whole run.
    static const DesktopSession session = [] {
        const DesktopSession found =
            detect(qGuiApp ? QGuiApplication::platformName() : QString(), qgetenv("XDG_SESSION_TYPE"),
                   qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_CURRENT_DESKTOP"));
        qCInfo(lcSession).noquote() << "session:"
                                    << (found.isX11() ? "X11" : found.isWayland() ? "Wayland" : "none")
                                    << (found.throughXWayland() ? "through XWayland" : "native");
        if (found.throughXWayland())
            qCWarning(lcSession) << "running through XWayland on a Wayland session: global hot keys, the "
                                    "text tools and captures of X11 are off (install Qt's Wayland platform)";
        return found;
    }();
    return session;
}

void DesktopSession::choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    // Qt tries the list in order, so xcb is used when the Wayland plugin cannot be loaded.
    if (waylandSession(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland;xcb"));
}
