#pragma once

// Plugs the bot's profile card into the chat top bar and the chats list's rows ("View bot info"). The card's
// edit hands over to the editor those hosts have registered; without one it shows no edit button.
namespace BotCardSeams {
void install();
} // namespace BotCardSeams
