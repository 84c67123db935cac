#pragma once

#include <QByteArray>
#include <QString>

// What kind of desktop session the program runs in, read once at start: the platform Qt uses, the session
// type and the desktop the session names. On a Wayland session the program runs natively, and X11 code runs
// only on an X11 session: a program that ended up on XWayland makes no X11 call (its hot keys would fire
// only while an X11 window has the focus, its captures would be black).
class DesktopSession
{
public:
    enum class Kind {
        x11,     // an X11 session, Qt on X11
        wayland, // a Wayland session, natively or (X11 features off) through XWayland
        other,   // no desktop (offscreen tests, minimal)
    };
    enum class Desktop { gnome, kde, other };

    // From what the program sees: Qt's platform name, XDG_SESSION_TYPE, WAYLAND_DISPLAY and
    // XDG_CURRENT_DESKTOP (a colon-separated list).
    static DesktopSession detect(const QString &platformName, const QByteArray &sessionType,
                                 const QByteArray &waylandDisplay, const QByteArray &currentDesktop);
    // The session of this run (after the application object exists; read once).
    static const DesktopSession &current();
    // Before the application object: on a Wayland session Qt is asked for its Wayland platform first, unless
    // the user chose one.
    static void choosePlatform();

    Kind kind() const { return m_kind; }
    Desktop desktop() const { return m_desktop; }
    bool isX11() const { return m_kind == Kind::x11; }
    bool isWayland() const { return m_kind == Kind::wayland; }
    // Wayland reached through XWayland (Qt's Wayland platform is missing or the user chose X11).
    bool throughXWayland() const { return m_throughXWayland; }

private:
    Kind m_kind = Kind::other;
    Desktop m_desktop = Desktop::other;
    bool m_throughXWayland = false;
};
