#pragma once

#include <functional>

class QObject;

// Whether a tray host answers now: a StatusNotifierItem host behind "org.kde.StatusNotifierWatcher" on the
// session bus, or an X11 system tray (the owner of "_NET_SYSTEM_TRAY_S<screen>"). Ask before making the
// first tray icon: Qt decides once per run, when the first icon is made, whether it speaks to a D-Bus host,
// so an icon made before that host starts would never reach it. Main thread.
namespace TrayHost {
// The bus is asked without waiting for it (a slow watcher must not hold up start-up): `answer` runs on a
// later turn of the event loop, never once `context` is gone.
void ask(QObject *context, std::function<void(bool available)> answer);
} // namespace TrayHost
