#include "Platform/X11/AccessibilityTrust.h"

#include <QGuiApplication>

#include "Platform/DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

bool AccessibilityTrust::isTrusted()
{
    auto *x11 = qGuiApp && DesktopSession::current().isX11()
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    Display *qtDisplay = x11 ? x11->display() : nullptr;
    if (!qtDisplay)
        return false;
    // A connection of its own: Qt's has negotiated its XInput version already, and asking there for another
    // one is refused.
    Display *display = XOpenDisplay(DisplayString(qtDisplay));
    if (!display)
        return false;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 0;
    const bool trusted = XQueryExtension(display, "XTEST", &opcode, &event, &error) &&
                         XQueryExtension(display, "XInputExtension", &opcode, &event, &error) &&
                         XIQueryVersion(display, &major, &minor) == Success && major >= 2;
    XCloseDisplay(display);
    return trusted;
}
