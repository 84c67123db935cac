#pragma once

#include <functional>

class AppContext;

// Gives the settings window and the feedback form what they work with (the context, the app-wide status,
// the store, the standard settings), registers the settings pages (General, Shortcuts, Prompts, About), the
// rating prompt, the main window's debug panel outside production, plugs the account popover into the side
// bar's top bar and gives the prompt pickers their settings opener.
class QWidget;

namespace SettingsSeams {
void install(AppContext &context, std::function<void()> showInvite);
// Where the desktop binds the hot keys itself: what the Shortcuts page shows below its rows (unset: nothing).
std::function<QWidget *(QWidget *parent)> &desktopShortcutsBox();
} // namespace SettingsSeams
