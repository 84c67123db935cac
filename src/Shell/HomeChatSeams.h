#pragma once

// Plugs the chat screen, the chats list and the conversation history into the main window's seams: the chat
// pane's chat screen (KSChatView), the chats column's list, and the chat pane's history, rename and delete
// layers.
namespace HomeChatSeams {
void install();
} // namespace HomeChatSeams
