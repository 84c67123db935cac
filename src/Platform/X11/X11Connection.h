#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

// The X server as Qt's xcb platform reaches it, and the property reads the X11 layers share. Every function
// answers nothing (null, none, empty) when the program does not run on X11. Main thread.
namespace X11Connection {
struct FreeDeleter
{
    void operator()(void *p) const { free(p); }
};
// An xcb reply, freed with free().
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection();
// The X screen number Qt's display uses (DefaultScreen).
int screenNumber();
xcb_window_t rootWindow();
// The atom of a name, interned once per run; XCB_ATOM_NONE without X11.
xcb_atom_t atom(const QByteArray &name);

// A property of 32-bit items of the given type (ATOM, WINDOW, CARDINAL), empty when unset or of another type.
QList<uint32_t> readList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
// The same in two steps, so that several requests share one round trip.
xcb_get_property_cookie_t requestList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
QList<uint32_t> replyList(xcb_get_property_cookie_t cookie, xcb_atom_t type);
std::optional<uint32_t> readCardinal(xcb_window_t window, xcb_atom_t property);
} // namespace X11Connection
