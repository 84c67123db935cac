#include "Platform/X11/X11Connection.h"

#include "Platform/DesktopSession.h"

#include <QGuiApplication>
#include <QHash>

#include <X11/Xlib.h>

namespace X11Connection {
namespace {
QNativeInterface::QX11Application *native()
{
    // Through XWayland on a Wayland session nothing of X11 is used.
    return qGuiApp && DesktopSession::current().isX11()
               ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
               : nullptr;
}
} // namespace

xcb_connection_t *connection()
{
    auto *x11 = native();
    return x11 ? x11->connection() : nullptr;
}

int screenNumber()
{
    auto *x11 = native();
    return x11 && x11->display() ? DefaultScreen(x11->display()) : 0;
}

xcb_window_t rootWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_WINDOW_NONE;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber() && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t atom(const QByteArray &name)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const auto found = atoms.constFind(name);
    if (found != atoms.cend())
        return *found;
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE)
        atoms.insert(name, value);
    return value;
}

QList<uint32_t> readList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return replyList(requestList(window, property, type), type);
}

xcb_get_property_cookie_t requestList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_connection_t *c = connection();
    if (!c || property == XCB_ATOM_NONE)
        return {0};
    return xcb_get_property(c, 0, window, property, type, 0, 4096);
}

QList<uint32_t> replyList(xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    QList<uint32_t> items;
    xcb_connection_t *c = connection();
    if (!c || cookie.sequence == 0)
        return items;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return items;
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(data[i]);
    return items;
}

std::optional<uint32_t> readCardinal(xcb_window_t window, xcb_atom_t property)
{
    const QList<uint32_t> items = readList(window, property, XCB_ATOM_CARDINAL);
    if (items.isEmpty())
        return std::nullopt;
    return items.first();
}
} // namespace X11Connection
