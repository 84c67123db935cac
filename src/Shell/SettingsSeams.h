#pragma once

#include <functional>

class AppContext;

// Gives the settings window and the feedback form what they work with (the context, the app-wide status,
// the store, the standard settings), registers the pages the shell builds (General, Shortcuts), and plugs
// the account popover into the side bar's top bar.
namespace SettingsSeams {
void install(AppContext &context, std::function<void()> showInvite);
} // namespace SettingsSeams
