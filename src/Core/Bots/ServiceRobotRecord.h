#pragma once

#include "Service/SystemRobots.h"
#include "Store/Values/AvatarObj.h"

class AIDataChatPeople;
class ManagedObjectContext;

// A stored bot made from, or brought in line with, one record of the service's bot list.
class ServiceRobotRecord
{
public:
    using Robot = AINetwork::SystemRobots::Robot;

    // A new bot in `context` (no user, not saved): the record's texts through the program's translations,
    // its avatar (avatarFor), bot_type 0 read as 1, modifyTime 0, abstract its content digest, and the model
    // and flags of the built-in local ids "1001" to "1005".
    static AIDataChatPeople *createFromService(ManagedObjectContext *context, const Robot &record);
    // Overwrites the bot's ids, content, kind and avatar with the record's; modifyTime = update_time;
    // abstract = the new content digest. Categories are added, never removed.
    static void updateFromService(AIDataChatPeople *bot, const Robot &record);

    // "http://" or "https://" (exact case) with a host: that address; such a text that is no address:
    // "Cover-letter-avatar"; any other text names one of our images, and one that could name a path (a "/"
    // or "..") draws the placeholder instead.
    static AvatarObj avatarFor(const QString &text);
    // The MD5 of the record's name, signature, prompt and avatar texts as sent.
    static QString digest(const Robot &record);

    static inline const QString placeholderAvatar = QStringLiteral("Cover-letter-avatar");
};
