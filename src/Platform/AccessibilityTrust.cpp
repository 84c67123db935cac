/*
 * Tells whether Qt's X11 display offers both XTEST and XInput 2 or later; without an application
 * object or an X11 connection the answer is false.
 */
#include "Platform/AccessibilityTrust.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

bool AccessibilityTrust::isTrusted()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XTEST", &opcode, &event, &error))
        return false;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        return false;
    // Passes in the wanted version; the call overwrites it with the supported one.
    int major = 2, minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success && major >= 2;
}
