#pragma once

class GlobalHotKeys;
class MouseMonitor;
class WindowState;

// The real back ends of this run, chosen here alone from the desktop session (DesktopSession): key grabs on
// X11 and the shortcuts portal on Wayland for the hot keys, XInput for the global mouse monitor, the X11
// window states or Qt's own. The shell installs them once at start, after its log; tests put their
// recording fakes in through the services' setGlobal().
namespace PlatformBackends {
// Makes this session's back ends the global ones.
void install();

// This session's back ends, made on first use.
GlobalHotKeys &hotKeys();
MouseMonitor &mouseMonitor();
WindowState &windowState();
} // namespace PlatformBackends
