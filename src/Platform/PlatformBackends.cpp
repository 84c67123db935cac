#include "Platform/PlatformBackends.h"

#include "Platform/DesktopSession.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/MouseMonitor.h"
#include "Platform/Wayland/PortalGlobalHotKeys.h"
#include "Platform/WindowState.h"
#include "Platform/X11/X11GlobalHotKeys.h"
#include "Platform/X11/X11WindowState.h"
#include "Platform/X11/XInputMouseMonitor.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace {
// Desktops other than X11: window states are left to Qt, and a Wayland compositor always composites.
class PlainWindowState : public WindowState
{
public:
    void apply(QWindow *, Flags) override {}
    bool compositorRunning() const override { return true; }
};
} // namespace

namespace PlatformBackends {

void install()
{
    GlobalHotKeys::setGlobal(&hotKeys());
    MouseMonitor::setGlobal(&mouseMonitor());
}

GlobalHotKeys &hotKeys()
{
    // A desktop without the shortcuts portal reports every registration as bound to nothing.
    if (DesktopSession::current().isWayland()) {
        static GlobalHotKeys *wayland = new PortalGlobalHotKeys(
            QDBusConnection::sessionBus(), PortalGlobalHotKeys::defaultAnswerLimitMs, qApp);
        return *wayland;
    }
    return X11GlobalHotKeys::shared();
}

MouseMonitor &mouseMonitor()
{
    // Off X11 the XInput monitor opens no connection and reports nothing.
    return XInputMouseMonitor::shared();
}

WindowState &windowState()
{
    if (DesktopSession::current().isX11()) {
        static X11WindowState x11;
        return x11;
    }
    static PlainWindowState plain;
    return plain;
}

} // namespace PlatformBackends
