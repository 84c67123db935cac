/*
 * Holds the one shared instance, built on the first call.
 */
#include "Views/Settings/SettingsEnvironment.h"

SettingsEnvironment &SettingsEnvironment::shared()
{
    static SettingsEnvironment environment;
    return environment;
}
