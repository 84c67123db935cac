/*
 * Manages group chats and the robots in them. createDefaultGroup() builds the initial group,
 * attaches it to the user, gives it a session and fills it with a fixed set of bots, while
 * addAllRobots() fills an existing group from its owner's bots. Both record a preferred robot in
 * defaultRobotId, which defaultRobot() later resolves against the current members.
 * mentionedRobots() picks the members that a message names.
 */
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/StoreEnvironment.h"

#include <algorithm>

#include "Store/Entities/AIDataChatPeople.h"

EntityDescription AIDataChatGroup::description()
{
    return {entityName(),
            QStringLiteral("AIDataContact"),
            attributeTable(),
            {},
            {},
            {{QStringLiteral("people"), QStringLiteral("AIDataChatPeople"),
              QStringLiteral("AIDataChatGroupPeople"), QStringLiteral("chatGroup"),
              QStringLiteral("chatPeople"), QStringLiteral("inGroups")}},
            [] { return new AIDataChatGroup; }};
}

QList<AIDataChatPeople *> AIDataChatGroup::people() const
{
    return relatedSetAs<AIDataChatPeople>(QStringLiteral("people"));
}

void AIDataChatGroup::addPeopleObject(AIDataChatPeople *value)
{
    addRelated(QStringLiteral("people"), value);
}

void AIDataChatGroup::removePeopleObject(AIDataChatPeople *value)
{
    removeRelated(QStringLiteral("people"), value);
}

QString AIDataChatGroup::defaultName()
{
    return Store::localized(QStringLiteral("Group Chat"));
}

AIDataChatPeople *AIDataChatGroup::defaultRobot() const
{
    const QList<AIDataChatPeople *> members = people();
    const QString wanted = defaultRobotId();
    // The stored id counts only while its robot is still a member; otherwise the search falls
    // through to the next loop.
    if (!wanted.isNull()) {
        for (AIDataChatPeople *member : members) {
            if (member->id() == wanted)
                return member;
        }
    }
    // Fallback: the first member of type gpt3Bot. Members without a people type are passed over,
    // and with no match the caller gets nullptr.
    for (AIDataChatPeople *member : members) {
        const auto kind = member->peopleType();
        if (kind && kind->chatbotType() == PeopleObj::ChatbotType::gpt3Bot)
            return member;
    }
    return nullptr;
}

QList<AIDataChatPeople *> AIDataChatGroup::mentionedRobots(const QString &text) const
{
    const QList<AIDataChatPeople *> members = people();
    QList<AIDataChatPeople *> result;
    // "hi @Ann @Bob" splits into "hi ", "Ann " and "Bob". Text before the first @ is a piece too,
    // so a name written there also counts.
    for (const QString &piece : text.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        AIDataChatPeople *candidate = nullptr;
        // The loop does not stop at a match, so the last member whose name occurs in the piece
        // wins and a piece yields at most one robot. Empty names are skipped because every text
        // contains the empty string.
        for (AIDataChatPeople *member : members) {
            if (!member->name().isEmpty() && piece.contains(member->name()))
                candidate = member;
        }
        if (!candidate)
            continue;
        // Compared by id, so a robot mentioned repeatedly is listed once, at the place of its
        // first mention.
        const bool known = std::any_of(result.cbegin(), result.cend(), [candidate](AIDataChatPeople *bot) {
            return bot->id() == candidate->id();
        });
        if (!known)
            result.append(candidate);
    }
    return result;
}

AIDataChatGroup *AIDataChatGroup::createDefaultGroup(ManagedObjectContext *context, AIUser *user)
{
    auto *group = context->insert<AIDataChatGroup>();
    group->setName(defaultName());
    // Derived from the name just set, so it has to follow setName().
    group->setLatinIndexedName(Store::latinIndexedName(group->name()));
    group->setId(Store::newUuid());
    group->setLocalId(defaultGroupLocalId);
    group->setAdd(true);
    group->setSaved(true);
    group->setTop(true);
    group->setCreationTime(Store::now());
    group->setCanbeDeleted(false);
    if (user)
        user->addContactsObject(group);

    const StoreEnvironment &environment = StoreEnvironment::shared();
    const std::optional<QString> lastChat = environment.lastChatRobotID();
    // The new group becomes the last chat unless the service is the production one and a chat
    // other than the default robot is already remembered. The group's id must be set by now, since
    // it is what gets saved.
    if (!environment.isProductionService() || !lastChat || lastChat->isEmpty() ||
        *lastChat == AIDataChatPeople::defaultRobotLocalId)
        environment.saveLastChatRobotID(group->id());

    AIDataContact::createSession(context, group);

    const QStringList modelBots{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                                QStringLiteral("1004"), QStringLiteral("1005")};
    // The test is "not true" rather than "is false": Predicate treats NULL as different from true,
    // so bots whose removed flag was never set are included.
    const auto bots = context->fetch<AIDataChatPeople>(Predicate::eq(QStringLiteral("user"), user) &&
                                                       Predicate::ne(QStringLiteral("removed"), true) &&
                                                       Predicate::in(QStringLiteral("localId"), modelBots));
    // Without matching bots the group is still returned, with no members added and no default
    // robot chosen.
    if (bots.isEmpty())
        return group;
    for (AIDataChatPeople *bot : bots)
        group->addPeopleObject(bot);
    // Cleared first, so that when none of the bots is "1005" no id is left and defaultRobot()
    // falls back to the member's type.
    group->setValue(QStringLiteral("defaultRobotId"), QVariant());
    for (AIDataChatPeople *bot : bots) {
        if (bot->localId() == QLatin1String("1005")) {
            group->setDefaultRobotId(bot->id());
            break;
        }
    }
    return group;
}

void AIDataChatGroup::addAllRobots(ManagedObjectContext *context)
{
    QList<AIDataChatPeople *> kept;
    if (AIUser *owner = user()) {
        for (AIDataChatPeople *bot : owner->chatPeople()) {
            const auto kind = bot->peopleType();
            // Role-play and chatAIBot robots stay out of the group, as do those without a people
            // type.
            if (kind && kind->chatbotType() != PeopleObj::ChatbotType::rolePlayBot &&
                kind->chatbotType() != PeopleObj::ChatbotType::chatAIBot)
                kept.append(bot);
        }
    }
    // When no bot qualifies, the members and the current default robot stay as they are.
    if (!kept.isEmpty()) {
        for (AIDataChatPeople *bot : kept)
            addPeopleObject(bot);
        // The old choice is dropped even if no "1005" is among the kept bots; the loop below sets
        // a new one only when it finds that bot.
        setValue(QStringLiteral("defaultRobotId"), QVariant());
        for (AIDataChatPeople *bot : kept) {
            if (bot->localId() == QLatin1String("1005")) {
                setDefaultRobotId(bot->id());
                break;
            }
        }
    }
    // Runs even when nothing was added, and saves through the given context, so other pending
    // changes there may be written along with the group.
    context->saveData();
}
