#pragma once

// The desktop's D-Bus session bus, when the user has one. Without one, D-Bus would start a bus of its own
// on first use (and with it what that bus activates: the accessibility bus, a wallet with its first-run
// wizard), all outliving the program; so then the program runs without a bus and the keyring stays off.
// Call before the application object is made.
namespace SessionBus {

// Looks for the session bus: an address in DBUS_SESSION_BUS_ADDRESS, or the user's bus socket in the
// runtime folder (whose address is then set). When there is none, points D-Bus at an address that never
// connects, so that nothing launches a bus.
void select();
// Whether select() found a session bus (true until it ran).
bool available();

} // namespace SessionBus
