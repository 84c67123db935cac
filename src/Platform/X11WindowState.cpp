/*
 * Applies the sticky and above states to Qt windows over Qt's own xcb connection, and tells
 * whether a compositor runs. The flags are kept as a property of the window: a visible window is
 * changed at once by client messages, a hidden one by writing its X properties, which the event
 * filter repeats at each show. The free functions fetch the connection, the root window and
 * property values; atom() caches the names looked up. Reads wait for the server's reply, and a
 * missing connection or reply yields an empty or zero result.
 */
#include "Platform/X11WindowState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace {
constexpr const char *flagsProperty = "_orbel_windowStateFlags";
constexpr uint32_t allDesktops = 0xFFFFFFFF;
// _NET_WM_STATE actions and the source indication of a normal application.
constexpr uint32_t stateRemove = 0;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t sourceApplication = 1;

// xcb allocates replies with malloc, so they have to be released with free, not delete. Reply owns
// one and accepts null, which xcb returns when a request fails.
struct FreeDeleter
{
    void operator()(void *p) const { free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Null before the application object exists and on platforms other than X11; connection() passes
// that null on to its callers.
QNativeInterface::QX11Application *x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t *connection()
{
    auto *native = x11();
    return native ? native->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const auto *x = x11();
    const int screenNumber = x && x->display() ? DefaultScreen(x->display()) : 0;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The setup lists screens in order, so screen 1 is one step from the start. If the list ends
    // first, the result is XCB_WINDOW_NONE.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

QList<uint32_t> readAtoms(xcb_connection_t *c, xcb_window_t window, uint32_t property)
{
    // The length counts 32-bit units, so at most 1024 atoms are read. A missing property or one of
    // another type leaves the list empty.
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    QList<uint32_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        // The value's length is in bytes: 12 bytes make 3 atoms.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        atoms.reserve(count);
        for (int i = 0; i < count; ++i)
            atoms.append(data[i]);
    }
    return atoms;
}

// An absent property gives nullopt, not 0, because 0 is a valid desktop number.
std::optional<uint32_t> readCardinal(xcb_connection_t *c, xcb_window_t window, uint32_t property)
{
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    // Copied out here, since the reply and the memory behind it are freed on return.
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}
} // namespace

X11WindowState::X11WindowState() = default;

// Asks the server once per name and answers from m_atoms afterwards; an atom keeps its value while
// the server runs. A failure is not stored, so the next call tries again.
uint32_t X11WindowState::atom(const QByteArray &name) const
{
    const auto found = m_atoms.constFind(name);
    if (found != m_atoms.cend())
        return *found;
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    // The 0 makes the server create the atom if no program has used the name yet.
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    const uint32_t value = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE)
        m_atoms.insert(name, value);
    return value;
}

// Records the wish first, then picks the route: nothing more without a native window, messages if
// visible, properties if hidden.
void X11WindowState::apply(QWindow *window, Flags flags)
{
    if (!window)
        return;
    window->setProperty(flagsProperty, int(flags));
    // Guards against a second installation. The filter is not removed afterwards, and it acts on
    // whatever flags the latest call stored.
    if (!window->property("_orbel_windowStateWatched").toBool()) {
        window->setProperty("_orbel_windowStateWatched", true);
        window->installEventFilter(this);
    }
    // Comes before the other branches because both reach winId(), which would force the native
    // window into being.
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
    if (event->type() == QEvent::Show) {
        auto *window = qobject_cast<QWindow *>(watched);
        // Written at each show, not just the first: a window manager removes these properties when
        // a window is withdrawn. The event itself is passed on unconsumed.
        if (window && window->handle())
            writeProperties(window, Flags(window->property(flagsProperty).toInt()));
    }
    return QObject::eventFilter(watched, event);
}

void X11WindowState::writeProperties(QWindow *window, Flags flags)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const uint32_t state = atom("_NET_WM_STATE");
    const uint32_t sticky = atom("_NET_WM_STATE_STICKY");
    const uint32_t above = atom("_NET_WM_STATE_ABOVE");
    // The list is read first so that states set by others, such as maximized, survive the
    // replacing write. Taking both own atoms out before adding them back avoids duplicates.
    QList<uint32_t> atoms = readAtoms(c, id, state);
    atoms.removeAll(sticky);
    atoms.removeAll(above);
    if (flags & OnAllDesktops)
        atoms.append(sticky);
    if (flags & KeepAbove)
        atoms.append(above);
    // An empty list removes the property instead of leaving one with no entries.
    if (atoms.isEmpty())
        xcb_delete_property(c, id, state);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());

    const uint32_t desktop = atom("_NET_WM_DESKTOP");
    // Sticky and the all-desktops number are set together. On the way back the number is deleted
    // only if it is still 0xFFFFFFFF, so a real desktop such as 2 is kept.
    if (flags & OnAllDesktops)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    else if (readCardinal(c, id, desktop) == allDesktops)
        xcb_delete_property(c, id, desktop);
    xcb_flush(c);
}

void X11WindowState::sendMessages(QWindow *window, Flags flags)
{
    // Gives 1 to set and 0 to clear. With no flags at all, both messages are sent as removals,
    // which is how a visible window loses its states.
    const auto action = [&](Flag flag) { return flags & flag ? stateAdd : stateRemove; };
    sendMessage(window, "_NET_WM_STATE",
                {action(OnAllDesktops), atom("_NET_WM_STATE_STICKY"), 0, sourceApplication, 0});
    sendMessage(window, "_NET_WM_STATE",
                {action(KeepAbove), atom("_NET_WM_STATE_ABOVE"), 0, sourceApplication, 0});
    // Without the flag the window is sent to the desktop now in view, as the message has to name
    // one.
    const uint32_t desktop = flags & OnAllDesktops ? allDesktops : currentDesktop();
    sendMessage(window, "_NET_WM_DESKTOP", {desktop, sourceApplication, 0, 0, 0});
}

void X11WindowState::sendMessage(QWindow *window, const QByteArray &type, const uint32_t (&data)[5])
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    // Format 32 means the data is read as five 32-bit values, matching the array's fixed size;
    // unused places are sent as 0.
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(type);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // Sent to the root window with the masks a window manager selects there, so the request
    // reaches it and not the window itself. The flush pushes it out without waiting for other
    // requests.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

uint32_t X11WindowState::currentDesktop() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    // A window manager that does not publish the property gives 0, the first desktop.
    return readCardinal(c, rootOf(c), atom("_NET_CURRENT_DESKTOP")).value_or(0);
}

bool X11WindowState::compositorRunning() const
{
    xcb_connection_t *c = connection();
    const auto *native = x11();
    // A connection comes only from a non-null x11(), so native can be used once c has passed the
    // test.
    if (!c || !native->display())
        return false;
    // A compositor owns one selection per screen; screen 1 gives "_NET_WM_CM_S1". A failed request
    // counts as no compositor.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(native->display()));
    const auto cookie = xcb_get_selection_owner(c, atom(name));
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(c, cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}
