#pragma once

// Plugs the Discover page into the bots tab's pane (its "discover" command).
namespace BotDiscoverySeams {
void install();
} // namespace BotDiscoverySeams
