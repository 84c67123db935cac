#pragma once

#include <QPointer>

class AIDataChatPeople;
class ListViewSelectDispatch;

// What the bots tab's pane shows for the bots tab's command: the first that holds of select(bot) → the
// bot's profile, edit(bot) → the bot's editor, create → the editor for a new bot, discover → bot discovery,
// anything else (none, no entry, a group chat in select or edit) → the placeholder.
struct BotPaneContent
{
    enum class Kind { placeholder, profile, editor, create, discover };

    Kind kind = Kind::placeholder;
    QPointer<AIDataChatPeople> bot; // profile and editor only

    static BotPaneContent of(const ListViewSelectDispatch &dispatch);
    // The profile's edit action: the bots tab's command becomes edit(bot).
    static void editBot(ListViewSelectDispatch &dispatch, AIDataChatPeople *bot);

    bool operator==(const BotPaneContent &other) const;
};
