#pragma once


// Plugs the chat screen, the chats list and the conversation history into the main window's seams: the chat
// pane's chat screen (KSChatView), the chats column's list, and the chat pane's history, rename and delete
// layers.
#include "Models/Home/ChatListEnvironment.h"

namespace HomeChatSeams {
void install();
// What a list of the user's partners takes (the chats list, the bots tab's list): the view context, the
// dispatcher, the shared interface state and settings, and the service's bot deletion.
ChatListEnvironment listEnvironment(AIUser *user, ListViewSelectDispatch &dispatch);
} // namespace HomeChatSeams
