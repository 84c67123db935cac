/*
 * Tells whether the desktop can show a tray icon: it asks for a StatusNotifier host over the
 * session bus and, only if none is reported, for an owner of the X11 tray selection. A missing
 * bus, X connection or reply counts as no tray on that path.
 */
#include "Platform/TrayHost.h"

#include "Platform/X11/X11Connection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// A bus that does not answer must not hold the program up.
constexpr int kBusTimeoutMs = 1000;

bool statusNotifierHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // A watcher can run without a host that draws the icons, so its presence alone is not enough.
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool x11SystemTray()
{
    using namespace X11Connection;
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Each X screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber()));
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}
} // namespace

bool TrayHost::available()
{
    return statusNotifierHost() || x11SystemTray();
}
