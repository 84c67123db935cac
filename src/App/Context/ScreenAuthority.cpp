/*
 * Returns false once, storing a flag as it does, and true while that flag stays set.
 */
#include "App/Context/ScreenAuthority.h"

#include "App/Base/SettingsKeys.h"
#include "App/Base/SettingsStore.h"

bool checkScreenAuthorityOpened(SettingsStore &local)
{
    if (local.boolValue(SettingsKeys::screenAuthorityOpend))
        return true;
    local.setValue(SettingsKeys::screenAuthorityOpend, true);
    return false;
}
