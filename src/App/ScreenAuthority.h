#pragma once

class SettingsStore;

// Whether the screen-capture permission was asked for before ("screenAuthorityOpend" in the standard
// settings); the first call stores that it was and answers false. X11 asks no permission to capture the
// screen, so nothing is captured to make the desktop ask.
bool checkScreenAuthorityOpened(SettingsStore &local);
