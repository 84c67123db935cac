#include "Platform/WindowState.h"

#include "Platform/DesktopSession.h"
#include "Platform/X11/X11WindowState.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
// Desktops other than X11: window states are left to Qt, and a Wayland compositor always composites.
class PlainWindowState : public WindowState
{
public:
    void apply(QWindow *, Flags) override {}
    bool compositorRunning() const override { return true; }
};
} // namespace

WindowState &WindowState::system()
{
    if (DesktopSession::current().isX11()) {
        static X11WindowState x11;
        return x11;
    }
    static PlainWindowState plain;
    return plain;
}

void WindowState::activate(QWindow *window, quint32 userTime)
{
    Q_UNUSED(userTime)
    if (window)
        window->requestActivate();
}
