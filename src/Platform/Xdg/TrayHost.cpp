/*
 * Finds out whether a tray icon has a host, asking the D-Bus watcher first and the X11 tray
 * second. With a session bus the question goes out asynchronously, and X11 is asked only after a
 * negative or failed reply; without a bus, X11 alone decides. Both paths deliver the answer from
 * the event loop.
 */
#include "Platform/Xdg/TrayHost.h"

#include "Platform/X11/X11Connection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// A watcher that never answers leaves the question open this long, then counts as no host.
constexpr int kBusTimeoutMs = 5000;

bool x11SystemTray()
{
    using namespace X11Connection;
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // The selection is per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber()));
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}
} // namespace

void TrayHost::ask(QObject *context, std::function<void(bool available)> answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const bool tray = x11SystemTray();
        // Queued so that `answer` does not run inside ask(), just as on the bus path; if `context`
        // is destroyed first, the call is dropped.
        QMetaObject::invokeMethod(
            context, [answer = std::move(answer), tray] { answer(tray); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // No watcher on the bus: the bus itself says so at once, nothing is started for the name.
    get.setAutoStartService(false);
    // As a child of `context`, the watcher dies with it, and the pending answer with the watcher.
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(get, kBusTimeoutMs), context);
    QObject::connect(watch, &QDBusPendingCallWatcher::finished, context, [watch, answer = std::move(answer)] {
        watch->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watch;
        // A missing watcher and a timeout both arrive as errors and count as no host.
        const bool host = !reply.isError() && reply.value().variant().toBool();
        answer(host || x11SystemTray());
    });
}
