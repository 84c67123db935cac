/*
 * Puts a window's "every desktop" and "above" states on the X server by one of two routes:
 * properties while the window is hidden, client messages to the root window once it is visible.
 * apply() stores the flags on the QWindow itself and installs this object as its event filter.
 * Each later show event reads them back, writes the properties before the map and queues the
 * messages to follow it. Activation and the compositor query share the same connection and atom
 * helpers. Without a connection, nothing is written or sent.
 */
#include "Platform/X11/X11WindowState.h"

#include "Platform/X11/X11Connection.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWindow>

using namespace X11Connection;

namespace {
constexpr const char *flagsProperty = "_orbel_windowStateFlags";
constexpr uint32_t allDesktops = 0xFFFFFFFF;
// _NET_WM_STATE actions and the source indication of a normal application.
constexpr uint32_t stateRemove = 0;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t sourceApplication = 1;
} // namespace

X11WindowState::X11WindowState() = default;

void X11WindowState::apply(QWindow *window, Flags flags)
{
    if (!window)
        return;
    // Stored before the early return below, so a window that has no handle yet still finds its
    // flags at its first show. Each call replaces the whole set.
    window->setProperty(flagsProperty, int(flags));
    // The mark keeps later calls from installing the filter again. The filter stays on when the
    // flags go back to none, so the next show also writes the cleared state.
    if (!window->property("_orbel_windowStateWatched").toBool()) {
        window->setProperty("_orbel_windowStateWatched", true);
        window->installEventFilter(this);
    }
    // Tested before winId() is used, which would create the native window as a side effect.
    if (!window->handle())
        return; // written when the window is first shown
    if (window->isVisible())
        sendMessages(window, flags);
    else
        writeProperties(window, flags);
}

bool X11WindowState::eventFilter(QObject *watched, QEvent *event)
{
    // A window gets its show event before it is mapped: the window manager reads the properties at map.
    // A window manager still busy with the window's last unmap may clear them after we wrote them (it
    // removes them from a withdrawn window), so the states are asked for again once the window is mapped;
    // asking for a state the window has changes nothing.
    if (event->type() == QEvent::Show) {
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->handle()) {
            const Flags flags(window->property(flagsProperty).toInt());
            writeProperties(window, flags);
            // With neither flag set there is no state to lose, so the second request is left out.
            if (flags & (OnAllDesktops | KeepAbove)) {
                // Queued, so it runs after this show event has been handled. The window may be
                // gone or hidden by then, hence the guarded pointer and the visibility test, and
                // the flags are read afresh so that an apply() in between wins.
                QMetaObject::invokeMethod(
                    this,
                    [this, guarded = QPointer<QWindow>(window)] {
                        if (guarded && guarded->isVisible())
                            sendMessages(guarded, Flags(guarded->property(flagsProperty).toInt()));
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Changes only the two states this class owns and puts the rest of the list back as read. For
// example, fullscreen and above with OnAllDesktops alone becomes fullscreen and sticky.
void X11WindowState::writeProperties(QWindow *window, Flags flags)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const uint32_t state = atom("_NET_WM_STATE");
    const uint32_t sticky = atom("_NET_WM_STATE_STICKY");
    const uint32_t above = atom("_NET_WM_STATE_ABOVE");
    QList<uint32_t> atoms = readList(id, state, XCB_ATOM_ATOM);
    atoms.removeAll(sticky);
    atoms.removeAll(above);
    if (flags & OnAllDesktops)
        atoms.append(sticky);
    if (flags & KeepAbove)
        atoms.append(above);
    if (atoms.isEmpty())
        xcb_delete_property(c, id, state);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());

    const uint32_t desktop = atom("_NET_WM_DESKTOP");
    // The property is deleted only if it holds the all-desktops value; a single desktop's number
    // stays as it is.
    if (flags & OnAllDesktops)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    else if (readCardinal(id, desktop) == allDesktops)
        xcb_delete_property(c, id, desktop);
    xcb_flush(c);
}

void X11WindowState::sendMessages(QWindow *window, Flags flags)
{
    // Both states are sent each time, the unset one as a removal, so clearing a flag takes effect
    // too: KeepAbove alone sends 0 for sticky and 1 for above.
    const auto action = [&](Flag flag) { return flags & flag ? stateAdd : stateRemove; };
    sendMessage(window, "_NET_WM_STATE",
                {action(OnAllDesktops), atom("_NET_WM_STATE_STICKY"), 0, sourceApplication, 0});
    sendMessage(window, "_NET_WM_STATE",
                {action(KeepAbove), atom("_NET_WM_STATE_ABOVE"), 0, sourceApplication, 0});
    // Leaving "all desktops" needs a real desktop number, and the one in view is taken.
    const uint32_t desktop = flags & OnAllDesktops ? allDesktops : currentDesktop();
    sendMessage(window, "_NET_WM_DESKTOP", {desktop, sourceApplication, 0, 0, 0});
}

// The message goes to the root window, where the window manager listens through its substructure
// redirect mask; event.window names the window it is about.
void X11WindowState::sendMessage(QWindow *window, const QByteArray &type, const uint32_t (&data)[5])
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(type);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(c, 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

void X11WindowState::activate(QWindow *window, quint32 userTime)
{
    xcb_connection_t *c = connection();
    // Zero stands for "no time known" and takes the base class's way.
    if (!window || !c || userTime == 0) {
        WindowState::activate(window, userTime);
        return;
    }
    const uint32_t time = userTime;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom("_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &time);
    // Sent after the property on the same connection, so the server has the new user time before
    // the request goes out.
    sendMessage(window, "_NET_ACTIVE_WINDOW", {sourceApplication, time, 0, 0, 0});
}

uint32_t X11WindowState::currentDesktop() const
{
    return readCardinal(rootWindow(), atom("_NET_CURRENT_DESKTOP")).value_or(0);
}

bool X11WindowState::compositorRunning() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // Screen 0 gives "_NET_WM_CM_S0". The owner is asked for on each call, so a compositor started
    // or stopped in between is noticed.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber());
    const auto cookie = xcb_get_selection_owner(c, atom(name));
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(c, cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}
