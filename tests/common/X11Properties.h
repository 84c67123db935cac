#pragma once

// Reads what the X server holds for a window, as the window manager sees it. X11 tests only (header-only:
// the test links the X libraries through orbel_platform).

#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace X11Properties {
inline xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_atom_t atom(const char *name)
{
    auto *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// A 32-bit property of a window (the root window when `window` is 0), at most `maxValues` of its values.
inline QList<uint32_t> property(xcb_window_t window, const char *name, xcb_atom_t type, uint32_t maxValues = 1024)
{
    if (!window)
        window = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    auto *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), type, 0, maxValues), nullptr);
    QList<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values.append(data[i]);
    }
    free(reply);
    return values;
}

inline bool hasState(QWindow *window, const char *state)
{
    return property(xcb_window_t(window->winId()), "_NET_WM_STATE", XCB_ATOM_ATOM).contains(atom(state));
}

inline bool onAllDesktops(QWindow *window)
{
    return property(xcb_window_t(window->winId()), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) ==
           QList<uint32_t>{0xFFFFFFFF};
}

// Whether the window manager keeps this state (openbox shows "every desktop" through _NET_WM_DESKTOP only).
inline bool managerSupports(const char *state)
{
    return property(0, "_NET_SUPPORTED", XCB_ATOM_ATOM).contains(atom(state));
}

// Where the window's top-left corner is on the screen, as the X server has placed it.
inline QPoint rootPosition(QWindow *window)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    auto *reply = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), xcb_window_t(window->winId()), root, 0, 0),
        nullptr);
    const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    free(reply);
    return position;
}
} // namespace X11Properties
