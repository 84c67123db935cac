#pragma once

// Plugs the chat screens into the windows that show them: the main window's chat pane gets KSChatView.
namespace ShellChatViews {
void install();
}
