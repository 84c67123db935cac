#pragma once

class SettingsStore;
class ShellManagers;

// The guides that stand before the main window when its opener finds none to bring forward: the new-user
// guide in its place until it is finished ("guideViewKey"), else the what's-new window once
// ("whatsNewViewKey2.2.1"), which floats above the main window.
namespace GuideGate {
// Shows what is due; true when the opener goes on to build the main window.
bool beforeMainWindow(SettingsStore &settings, ShellManagers &managers);
} // namespace GuideGate
