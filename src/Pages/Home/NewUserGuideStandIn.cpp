/*
 * Both keys are written before the login state is re-sent with its unchanged value, so whoever
 * reacts to it finds them set.
 */
#include "Pages/Home/NewUserGuideStandIn.h"

#include "App/Base/SettingsKeys.h"
#include "App/Base/SettingsStore.h"
#include "App/Context/AppContext.h"

void NewUserGuideStandIn::finishAtOnce(SettingsStore &settings, AppContext &context)
{
    settings.setValue(SettingsKeys::guideViewKey, true);
    settings.setValue(SettingsKeys::whatsNewViewKey, true);
    context.loginState.send(context.loginState.value());
}
