#pragma once

#include "Store/Engine/ObjectId.h"

#include <QString>

class AIDataChatPeople;
class ManagedObjectContext;

// The store changes that a bot's identity or removal makes to the records that name it. None saves: the
// caller saves once, so the bot and every reference change in one transaction.
class BotStoreEdits
{
public:
    // Gives the bot a new random `id` and re-points what named the old one: its user's group chats'
    // defaultRobotId and the "LastChatRobotID" setting.
    static void assignNewId(AIDataChatPeople *bot);
    // The one deletion rule of a bot: its own conversations (and their messages) go with it; each group chat
    // loses it as a member and as its defaultRobotId; "LastChatRobotID" naming it is cleared.
    static void deleteBot(AIDataChatPeople *bot);
    // Deletes the user's bot with `botId` that is marked removed (the user deleted it and the service has now
    // confirmed) and saves. False when there is none.
    static bool deleteLocalRobot(ManagedObjectContext &context, const ObjectId &user, const QString &botId);
};
