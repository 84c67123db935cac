/*
 * Describes the user at the top of the stored model, gives access to what the user owns, and
 * builds the first user from a JSON resource. Contacts, prompts, document conversations and API
 * configurations hang from the user by named relationships, and chatPeople() and chatGroups() sort
 * the contacts by class. createDefaultUser inserts the user first and then adds the settings, the
 * built-in bots and the default group, without calling saveData itself.
 */
#include "Store/Entities/AIUser.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPDFModule.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Values/SupportApiObj.h"

EntityDescription AIUser::description()
{
    // All four sets cascade, so deleting a user deletes everything in them. Each entry names
    // "user" as the inverse, which must be the to-one name in the other entity's description.
    return {
        entityName(),
        QString(),
        attributeTable(),
        {},
        {{QStringLiteral("contacts"), QStringLiteral("AIDataContact"), QStringLiteral("user"),
          DeleteRule::Cascade},
         {QStringLiteral("prompts"), QStringLiteral("AIPrompt"), QStringLiteral("user"), DeleteRule::Cascade},
         {QStringLiteral("pdfmodules"), QStringLiteral("AIPDFModule"), QStringLiteral("user"),
          DeleteRule::Cascade},
         {QStringLiteral("apiConfigs"), QStringLiteral("AIApiConfig"), QStringLiteral("user"),
          DeleteRule::Cascade}},
        {},
        [] { return new AIUser; }};
}

QList<AIDataContact *> AIUser::contacts() const
{
    return relatedSetAs<AIDataContact>(QStringLiteral("contacts"));
}

void AIUser::addContactsObject(AIDataContact *value)
{
    addRelated(QStringLiteral("contacts"), value);
}

void AIUser::removeContactsObject(AIDataContact *value)
{
    removeRelated(QStringLiteral("contacts"), value);
}

QList<AIPrompt *> AIUser::prompts() const
{
    return relatedSetAs<AIPrompt>(QStringLiteral("prompts"));
}

void AIUser::addPromptsObject(AIPrompt *value)
{
    addRelated(QStringLiteral("prompts"), value);
}

void AIUser::removePromptsObject(AIPrompt *value)
{
    removeRelated(QStringLiteral("prompts"), value);
}

QList<AIPDFModule *> AIUser::pdfmodules() const
{
    return relatedSetAs<AIPDFModule>(QStringLiteral("pdfmodules"));
}

void AIUser::addPdfmodulesObject(AIPDFModule *value)
{
    addRelated(QStringLiteral("pdfmodules"), value);
}

void AIUser::removePdfmodulesObject(AIPDFModule *value)
{
    removeRelated(QStringLiteral("pdfmodules"), value);
}

QList<AIApiConfig *> AIUser::apiConfigs() const
{
    return relatedSetAs<AIApiConfig>(QStringLiteral("apiConfigs"));
}

void AIUser::addApiConfigsObject(AIApiConfig *value)
{
    addRelated(QStringLiteral("apiConfigs"), value);
}

void AIUser::removeApiConfigsObject(AIApiConfig *value)
{
    removeRelated(QStringLiteral("apiConfigs"), value);
}

std::optional<AIUser::LoginType> AIUser::loginType(const QString &text)
{
    // An exact, case-sensitive match against rawValue(); a new login type must be added to this
    // list as well as to the switch there.
    for (const LoginType type : {LoginType::device, LoginType::oauth2, LoginType::phone}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

bool AIUser::isAccountType(const std::optional<QString> &registerType)
{
    if (!registerType)
        return false;
    // Unknown text gives an empty optional, which equals neither value, so it is no account:
    // "phone" gives true, "device" and "abc" give false.
    const std::optional<LoginType> type = loginType(*registerType);
    return type == LoginType::oauth2 || type == LoginType::phone;
}

QString AIUser::rawValue(LoginType type)
{
    switch (type) {
    case LoginType::device:
        return QStringLiteral("device");
    case LoginType::oauth2:
        return QStringLiteral("oauth2");
    case LoginType::phone:
        return QStringLiteral("phone");
    }
    // Reached only by a value outside the enum.
    return QString();
}

QList<AIDataChatPeople *> AIUser::chatPeople() const
{
    QList<AIDataChatPeople *> result;
    // Contacts are told apart by their C++ class. Groups and plain AIDataContact objects fail the
    // cast and are left out; the rest keep the order of contacts().
    for (AIDataContact *contact : contacts()) {
        if (auto *bot = dynamic_cast<AIDataChatPeople *>(contact))
            result.append(bot);
    }
    return result;
}

QList<AIDataChatGroup *> AIUser::chatGroups() const
{
    QList<AIDataChatGroup *> result;
    // The counterpart of chatPeople(): the cast keeps the groups alone.
    for (AIDataContact *contact : contacts()) {
        if (auto *group = dynamic_cast<AIDataChatGroup *>(contact))
            result.append(group);
    }
    return result;
}

AIApiConfig *AIUser::apiConfig() const
{
    // value(0) gives null for an empty list, where at(0) would be out of range. With several
    // configurations the first in the list is used.
    return apiConfigs().value(0);
}

AIUser *AIUser::createDefaultUser(ManagedObjectContext *context)
{
    auto *user = context->insert<AIUser>();
    QFile file(StoreEnvironment::shared().defaultUserResource);
    // If the resource cannot be opened, the caller gets a user who is already inserted but has no
    // id, name, API configuration, bots or group from here.
    if (!file.open(QIODevice::ReadOnly))
        return user;
    const QJsonObject resource = QJsonDocument::fromJson(file.readAll()).object();
    // The signature is set only when the resource holds a string. The name, career and avatar are
    // read without that check, so a missing one is read as an empty string, and a missing
    // "default" as false.
    const QJsonValue signature = resource.value(QStringLiteral("signature"));
    if (signature.isString())
        user->setSignature(Store::localized(signature.toString()));
    // The id comes from the device, not from the resource.
    user->setId(StoreEnvironment::shared().deviceId());
    user->setName(Store::localized(resource.value(QStringLiteral("name")).toString()));
    user->setCareer(resource.value(QStringLiteral("career")).toString());
    user->setDefault(resource.value(QStringLiteral("default")).toBool());
    user->setAvatar(AvatarObj::name(resource.value(QStringLiteral("avatar")).toString()));
    user->setGender(GenderObj(GenderObj::Gender::none));
    // One reading serves the user's two times and, below, the creation times of all the bots.
    const double now = Store::now();
    user->setCreationTime(now);
    user->setUpdateTime(now);
    auto *apiConfig = context->insert<AIApiConfig>();
    apiConfig->setServiceMethod(SupportApiObj::rawValue(SupportApiObj::SupportApiType::defaultApi));
    // Setting this side of the link is what makes the configuration show up in apiConfigs() and
    // apiConfig().
    apiConfig->setUser(user);
    // The chats list shows bots never chatted with newest first: each built-in bot is made a millisecond
    // before the one above it, so the list keeps the resource's order whatever the clock did meanwhile
    // (equal times would leave the order to the store).
    const QJsonArray friends = resource.value(QStringLiteral("friends")).toArray();
    // A missing or invalid "friends" value reads as an empty array, so no bot is made and the
    // group is still created.
    for (qsizetype i = 0; i < friends.size(); ++i) {
        AIDataChatPeople *bot = AIDataChatPeople::createDefaultRobots(context, friends.at(i));
        // Bot 0 gets now, bot 1 now - 0.001 and bot 2 now - 0.002, so newest first gives 0, 1, 2.
        bot->setCreationTime(now - 0.001 * double(i));
        user->addContactsObject(bot);
    }
    // Made after the loop, when the user already has the built-in bots as contacts.
    AIDataChatGroup::createDefaultGroup(context, user);
    return user;
}
