/*
 * Answers from one stored flag, which the first call sets, so later calls on those settings give
 * true.
 */
#include "App/ScreenAuthority.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

bool checkScreenAuthorityOpened(SettingsStore &local)
{
    if (local.boolValue(SettingsKeys::screenAuthorityOpend))
        return true;
    local.setValue(SettingsKeys::screenAuthorityOpend, true);
    return false;
}
