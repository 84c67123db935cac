#pragma once

class AppContext;
class SettingsStore;

// Stands in for the new-user guide until it exists: the guide counts as finished at once (its key and the
// what's-new key are stored) and the login state is sent again, so the main window comes up.
namespace NewUserGuideStandIn {
void finishAtOnce(SettingsStore &settings, AppContext &context);
}
