#pragma once

class AppContext;
class ShellManagers;

// Plugs the main window's left navigation column (with its account popover, more menu and settings button)
// and the bots tab into the main window's seams, with the bots tab's list and profile card (bot discovery is
// BotDiscoverySeams'; the editor is not registered yet, so its pane shows "No Item").
namespace HomeLeftSeams {
void install(AppContext &context, ShellManagers &managers);
} // namespace HomeLeftSeams
