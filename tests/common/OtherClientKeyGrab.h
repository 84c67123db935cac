/*
 * The constructor connects, turns the keysym into a keycode and asks for the grab; a failure at
 * any step leaves held() false, so check that first.
 */
#pragma once

#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

// Another X client holding a key combination (X11 tests): a connection of its own grabs `keysym` with
// `modifiers` on the root window, until the object goes.
class OtherClientKeyGrab
{
public:
    OtherClientKeyGrab(quint32 keysym, quint16 modifiers)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!mapping)
            return;
        xcb_keycode_t keycode = 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count && !keycode; ++i) {
            // Each keycode has a row of keysyms_per_keycode entries and only the first, unmodified
            // one is compared: with 7 per row, i = 2 reads syms[14].
            if (syms[i * mapping->keysyms_per_keycode] == keysym)
                keycode = xcb_keycode_t(setup->min_keycode + i);
        }
        free(mapping);
        if (!keycode)
            return;
        // Waits for the server's answer, so the grab is in place or refused once the constructor
        // returns.
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, xcb_setup_roots_iterator(setup).data->root,
                                               modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        m_held = !error;
        free(error);
    }
    // A connection that failed must be released this way too; closing it also drops the grab.
    ~OtherClientKeyGrab() { xcb_disconnect(m_connection); }

    // Whether the grab took.
    bool held() const { return m_held; }

private:
    xcb_connection_t *m_connection;
    bool m_held = false;
};
