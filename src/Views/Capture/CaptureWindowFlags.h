#pragma once

#include "Platform/DesktopSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The capture's windows lie over everything, panels and full-screen programs included: the window manager
// does not place, decorate or stack them, and they never take the focus by themselves. On a Wayland
// session the desktop places every window and no window can bypass it: they are full-screen windows on
// their screens there.
namespace CaptureWindowFlags {
inline bool fullScreen()
{
    return DesktopSession::current().isWayland();
}

inline void apply(QWidget *window)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (!fullScreen())
        flags |= Qt::X11BypassWindowManagerHint;
    window->setWindowFlags(flags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Shows `window` over the screen whose frame is `frame`.
inline void show(QWidget *window, const QRect &frame)
{
    window->setGeometry(frame);
    if (!fullScreen()) {
        window->show();
        return;
    }
    if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
        window->setScreen(screen);
    // Not showFullScreen(): it activates the window, and the overlays take no focus.
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    window->show();
}
} // namespace CaptureWindowFlags
