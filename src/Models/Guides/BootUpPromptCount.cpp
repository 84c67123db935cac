/*
 * Steps a stored counter and returns true only from a call that reads dueAt while no sign-in
 * window is open.
 */
#include "Models/Guides/BootUpPromptCount.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

bool BootUpPromptCount::advance(SettingsStore &settings, bool openAtLogin,
                                const std::function<bool()> &signInWindowOpen)
{
    if (openAtLogin)
        return false;
    const int times = settings.intValue(SettingsKeys::openLaunchTimes);
    if (times != dueAt) {
        settings.setValue(SettingsKeys::openLaunchTimes, times + 1);
        return false;
    }
    if (signInWindowOpen())
        return false;
    // Later calls go on counting from here, 11 to 12 and so on, away from dueAt.
    settings.setValue(SettingsKeys::openLaunchTimes, dueAt + 1);
    return true;
}
