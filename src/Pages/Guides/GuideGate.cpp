/*
 * Checks two stored flags, the new-user guide's first, and writes neither.
 */
#include "Pages/Guides/GuideGate.h"

#include "App/Base/SettingsKeys.h"
#include "App/Base/SettingsStore.h"
#include "App/Context/ShellManagers.h"

bool GuideGate::beforeMainWindow(SettingsStore &settings, ShellManagers &managers)
{
    if (!settings.boolValue(SettingsKeys::guideViewKey)) {
        managers.showNewUserGuideWindow();
        return false;
    }
    // This guide doesn't hold back the main window, so the result stays true.
    if (!settings.boolValue(SettingsKeys::whatsNewViewKey))
        managers.showWhatsNewGuideWindow();
    return true;
}
