#pragma once

// Plugs the chat screen, the chats list and the conversation history into the main window's seams: the chat
// pane's chat screen (KSChatView), the chats column's list, and the chat pane's history, rename and delete
// layers; the bot editor's sheets (the chats column's new bot, a chats-list row's and the chat top bar's
// edit).
namespace HomeChatSeams {
void install();
} // namespace HomeChatSeams
