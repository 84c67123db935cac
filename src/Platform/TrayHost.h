#pragma once

// Whether a tray host answers now: a StatusNotifierItem host behind "org.kde.StatusNotifierWatcher" on the
// session bus, or an X11 system tray (the owner of "_NET_SYSTEM_TRAY_S<screen>"). Ask before making the
// first tray icon: Qt decides once per run, when the first icon is made, whether it speaks to a D-Bus host,
// so an icon made before that host starts would never reach it. Main thread.
namespace TrayHost {
bool available();
} // namespace TrayHost
