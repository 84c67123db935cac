#pragma once

// How the desktop knows the program: its icon (embedded, the one the desktop entry names) on every window and
// the tray, and the desktop entry's name, so task lists and the window switcher match the entry.
namespace DesktopIdentity {
inline constexpr const char *desktopFileName = "orbel";

// On the running application; before the first window.
void apply();
} // namespace DesktopIdentity
