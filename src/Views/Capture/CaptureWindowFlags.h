#pragma once

#include <QWidget>

// The capture's windows lie over everything, panels and full-screen programs included: the window manager
// does not place, decorate or stack them, and they never take the focus by themselves.
namespace CaptureWindowFlags {
inline void apply(QWidget *window)
{
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_OpaquePaintEvent);
}
} // namespace CaptureWindowFlags
