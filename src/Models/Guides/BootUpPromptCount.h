#pragma once

#include <functional>

class SettingsStore;

// The counter behind the open-at-login prompt ("openLaunchTimes"): each qualifying hide of the side bar
// counts one while opening at login is off; the call that finds 10 makes the prompt due and leaves 11, so
// the prompt comes once. While the sign-in window is open the due call stores nothing and the next one tries
// again.
namespace BootUpPromptCount {
constexpr int dueAt = 10;

// Counts this call; true when the prompt is to be shown now.
bool advance(SettingsStore &settings, bool openAtLogin, const std::function<bool()> &signInWindowOpen);
} // namespace BootUpPromptCount
