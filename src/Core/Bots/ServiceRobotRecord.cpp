/*
 * Turns one record of the service's list into a stored bot. Both entry points pass the record's
 * fields through setContent() and then add what differs: a new bot gets its defaults, model and
 * flags, while an existing one takes the service's time. The digest is taken after the content is
 * set, because it is computed from the bot. Neither saves the context.
 */
#include "Core/Bots/ServiceRobotRecord.h"

#include "Core/Bots/BotsLog.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QUrl>

namespace {
// Values other than 0 and 2 count as men: 1 does, and so would 3.
GenderObj genderFor(qint64 raw)
{
    if (raw == 0)
        return GenderObj(GenderObj::Gender::none);
    return GenderObj(raw == 2 ? GenderObj::Gender::women : GenderObj::Gender::men);
}

PeopleObj kindFor(qint64 botType)
{
    return PeopleObj::fromRaw(qint64(PeopleObj::PeopleType::robot), botType == 0 ? 1 : botType);
}

void setContent(AIDataChatPeople *bot, const AINetwork::SystemRobots::Robot &record)
{
    bot->setBotId(QString::number(record.botId));
    bot->setLocalId(QString::number(record.localId));
    bot->setName(Store::localized(record.name));
    // Built from the stored name, so setName() must come first.
    bot->setLatinIndexedName(Store::latinIndexedName(bot->name()));
    bot->setGender(genderFor(record.gender));
    bot->setCreatorNum(record.creator);
    bot->setSignature(Store::localized(record.signature));
    bot->setPrompt(Store::localized(record.prompt));
    bot->setPeopleType(kindFor(record.botType));
    bot->setAvatar(ServiceRobotRecord::avatarFor(record.avatar));
    bot->setFirstCommand(Store::localized(record.firstCommand));
    bot->setGreeting(Store::localized(record.greeting));
}

QList<AIDataChatCategory *> categoriesOf(ManagedObjectContext *context, const QString &names)
{
    // A failed lookup gives no categories; the bot is made all the same.
    return AIDataChatCategory::findOrCreate(context, Store::localized(names));
}
} // namespace

AvatarObj ServiceRobotRecord::avatarFor(const QString &text)
{
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        const QUrl address(text, QUrl::StrictMode);
        if (address.isValid() && !address.host().isEmpty())
            return AvatarObj::url(address);
        return AvatarObj::name(placeholderAvatar);
    }
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) ||
        text.contains(QLatin1String("..")))
        return AvatarObj::name(placeholderAvatar);
    return AvatarObj::name(text);
}

QString ServiceRobotRecord::digest(const Robot &record)
{
    // Joined in a fixed order; another order would give the same record another digest.
    return Store::md5(record.name + record.signature + record.prompt + record.avatar);
}

AIDataChatPeople *ServiceRobotRecord::createFromService(ManagedObjectContext *context, const Robot &record)
{
    const QList<AIDataChatCategory *> categories = categoriesOf(context, record.category);
    auto *bot = context->insert<AIDataChatPeople>();
    bot->setId(Store::newUuid());
    setContent(bot, record);
    bot->setSource(SourceObj(SourceObj::Source::system));
    bot->setLike(false);
    bot->setCreationTime(Store::now());
    bot->setModifyTime(0);
    bot->setRecentChatTime(0);
    bot->setLanguage(StoreEnvironment::shared().languageCode());
    for (AIDataChatCategory *category : categories)
        bot->addCategoryObject(category);
    bot->setAbstract(bot->contentDigest());
    // Needs the local id that setContent() stored. A local id without a built-in model gets the
    // default model and keeps add and canbeDeleted as the insert left them.
    const std::optional<QString> model = AIDataChatPeople::builtInModel(bot->localId());
    bot->setChatModel(model.value_or(AIDataChatPeople::gpt35ModelName));
    if (model) {
        bot->setAdd(true);
        bot->setCanbeDeleted(false);
        // The default answering bot of group chats is always at the service.
        if (bot->localId() == QLatin1String("1005"))
            bot->setSaved(true);
    }
    return bot;
}

void ServiceRobotRecord::updateFromService(AIDataChatPeople *bot, const Robot &record)
{
    const QList<AIDataChatCategory *> categories = categoriesOf(bot->managedObjectContext(), record.category);
    setContent(bot, record);
    // Both ends count, and botType must not be 0: local id 1005 with type 1 is made undeletable,
    // while 1006 keeps the flag it had. Nothing here sets the flag back to true.
    if (record.botType != 0 && record.localId >= 1001 && record.localId <= 1005) {
        qCDebug(lcBots) << "localids" << record.localId;
        bot->setCanbeDeleted(false);
    }
    bot->setModifyTime(double(record.updateTime));
    for (AIDataChatCategory *category : categories) {
        // Categories the bot already has are skipped, so repeated updates do not add them twice.
        if (!bot->category().contains(category))
            bot->addCategoryObject(category);
    }
    bot->setAbstract(bot->contentDigest());
}
