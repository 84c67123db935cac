/*
 * Renames or deletes a stored bot along with what refers to it by its text id: the default bot of
 * the user's groups and the remembered last chat. These references are plain texts, so they must
 * be moved or cleared here or they would name a bot that is gone. Only deleteLocalRobot saves;
 * after the other edits the caller must.
 */
#include "Core/Bots/BotStoreEdits.h"

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/StoreEnvironment.h"

namespace {
QList<AIDataChatGroup *> groupsNaming(const AIDataChatPeople *bot, const QString &id)
{
    QList<AIDataChatGroup *> groups;
    if (AIUser *user = bot->user()) {
        for (AIDataChatGroup *group : user->chatGroups()) {
            // An empty id matches nothing; otherwise it would match each group whose default is
            // empty.
            if (!id.isEmpty() && group->defaultRobotId() == id)
                groups.append(group);
        }
    }
    return groups;
}

bool lastChatNames(const QString &id)
{
    const StoreEnvironment &environment = StoreEnvironment::shared();
    // The environment's hooks may be unset, so they are tested before the call.
    return !id.isEmpty() && environment.lastChatRobotID && environment.lastChatRobotID() == id;
}
} // namespace

void BotStoreEdits::assignNewId(AIDataChatPeople *bot)
{
    // Kept because the groups and the last chat still hold this id after the bot has changed.
    const QString old = bot->id();
    const QString fresh = Store::newUuid();
    for (AIDataChatGroup *group : groupsNaming(bot, old))
        group->setDefaultRobotId(fresh);
    bot->setId(fresh);
    if (lastChatNames(old) && StoreEnvironment::shared().saveLastChatRobotID)
        StoreEnvironment::shared().saveLastChatRobotID(fresh);
}

void BotStoreEdits::deleteBot(AIDataChatPeople *bot)
{
    ManagedObjectContext *context = bot->managedObjectContext();
    if (!context)
        return;
    for (AIDataChatSession *session : bot->sessions())
        context->deleteObject(session);
    for (AIDataChatGroup *group : groupsNaming(bot, bot->id()))
        group->setValue(QStringLiteral("defaultRobotId"), QVariant());
    for (AIDataChatGroup *group : bot->inGroups())
        group->removePeopleObject(bot);
    if (lastChatNames(bot->id()) && StoreEnvironment::shared().saveLastChatRobotID)
        StoreEnvironment::shared().saveLastChatRobotID(QString());
    if (AIUser *user = bot->user())
        user->removeContactsObject(bot);
    context->deleteObject(bot);
}

bool BotStoreEdits::deleteLocalRobot(ManagedObjectContext &context, const ObjectId &user,
                                     const QString &botId)
{
    auto *owner = context.object<AIUser>(user);
    if (!owner || botId.isEmpty())
        return false;
    for (AIDataChatPeople *bot : owner->chatPeople()) {
        // The removed mark is required, so a bot still in use under the same bot id is not
        // deleted.
        if (bot->removed() && bot->botId() == botId) {
            deleteBot(bot);
            context.saveData();
            return true;
        }
    }
    return false;
}
