#pragma once

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

// Whether the screen-capture permission was asked for before ("screenAuthorityOpend" in the standard
// settings); the first call stores that it was and answers false. X11 asks no permission to capture the
// screen, so nothing is captured to make the desktop ask.
inline bool checkScreenAuthorityOpened(SettingsStore &local)
{
    if (local.boolValue(SettingsKeys::screenAuthorityOpend))
        return true;
    local.setValue(SettingsKeys::screenAuthorityOpend, true);
    return false;
}
