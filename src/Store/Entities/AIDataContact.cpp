/*
 * Describes the chat partner entity to the store and implements its links, the creation of
 * sessions and the conversion of an older single bot into a group chat. The link accessors pass a
 * relationship name to the base class, so the strings must stay equal to those in description().
 * createSession inserts and links a session without calling saveData, while
 * convertLegacyBotToGroup builds a bot and a group, moves the old bot's sessions over and ends by
 * saving the context.
 */
#include "Store/Entities/AIDataContact.h"

#include "Foundation/Log/DebugLine.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/LooseJson.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

EntityDescription AIDataContact::description()
{
    // The Nullify rule means that deleting a contact clears chatRecipient on its sessions rather
    // than deleting them. The last entry is the factory that makes an object of this class.
    return {entityName(),
            QString(),
            attributeTable(),
            {{QStringLiteral("user"), QStringLiteral("AIUser")},
             {QStringLiteral("aiprompt"), QStringLiteral("AIPrompt")}},
            {{QStringLiteral("sessions"), QStringLiteral("AIDataChatSession"),
              QStringLiteral("chatRecipient"), DeleteRule::Nullify}},
            {},
            [] { return new AIDataContact; }};
}

AIUser *AIDataContact::user() const
{
    return relatedAs<AIUser>(QStringLiteral("user"));
}

void AIDataContact::setUser(const AIUser *value)
{
    setRelated(QStringLiteral("user"), value);
}

AIPrompt *AIDataContact::aiprompt() const
{
    return relatedAs<AIPrompt>(QStringLiteral("aiprompt"));
}

void AIDataContact::setAiprompt(const AIPrompt *value)
{
    setRelated(QStringLiteral("aiprompt"), value);
}

QList<AIDataChatSession *> AIDataContact::sessions() const
{
    return relatedSetAs<AIDataChatSession>(QStringLiteral("sessions"));
}

bool AIDataContact::hasSeveralSessions() const
{
    // A contact outside a context has no store to ask, so it counts as having no second session.
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return false;
    const FetchRequest request{
        AIDataChatSession::entityName(), Predicate::eq(QStringLiteral("chatRecipient"), this), {}, 0};
    // A limit of 2 settles the question: a count of 0 or 1 gives false and 2 gives true, however
    // many sessions exist.
    return context->countUpTo(request, 2) > 1;
}

void AIDataContact::addSessionsObject(AIDataChatSession *value)
{
    addRelated(QStringLiteral("sessions"), value);
}

void AIDataContact::removeSessionsObject(AIDataChatSession *value)
{
    removeRelated(QStringLiteral("sessions"), value);
}

std::optional<AIDataContact::ContactType> AIDataContact::contactType(qint64 raw)
{
    // Checked before the cast, which would accept a number with no enumerator: 2 gives group,
    // while 3 or -1 gives none.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return ContactType(raw);
}

AIDataContact::ContactType AIDataContact::contactType() const
{
    // Decided by the object's C++ class, as no stored attribute holds the type.
    return dynamic_cast<const AIDataChatGroup *>(this) ? ContactType::group : ContactType::robot;
}

AIDataChatSession *AIDataContact::createSession(ManagedObjectContext *context, AIDataContact *contact)
{
    auto *session = context->insert<AIDataChatSession>();
    session->setId(Store::newUuid());
    // Read once, so that both times of a new session are exactly equal.
    const double now = Store::now();
    session->setModifyTime(now);
    session->setCreationTime(now);
    // The id must be set before this point because the contact stores a copy of it as its current
    // session. With a null contact the session is returned without a partner.
    if (contact) {
        contact->addSessionsObject(session);
        contact->setChatSessionId(session->id());
    }
    return session;
}

void AIDataContact::convertLegacyBotToGroup(ManagedObjectContext *context, const ObjectId &legacyBot)
{
    auto *legacy = context->object<AIDataChatPeople>(legacyBot);
    if (!legacy) {
        DebugLine::print(QStringLiteral("Convert failed"));
        return;
    }
    // The fallback when the resource cannot be opened, is not valid JSON or has no friend whose ID
    // is 1005.
    QJsonValue record = AIDataChatPeople::builtInGpt35Record();
    QFile file(StoreEnvironment::shared().defaultUserResource);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray friends =
            QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("friends")).toArray();
        for (const QJsonValue candidate : friends) {
            if (LooseJson::integer(candidate.toObject().value(QStringLiteral("ID"))) == 1005) {
                record = candidate;
                break;
            }
        }
    }
    AIUser *user = legacy->user();
    AIDataChatPeople *bot = AIDataChatPeople::createDefaultRobots(context, record);
    if (user)
        user->addContactsObject(bot);
    AIDataChatGroup *group = AIDataChatGroup::createDefaultGroup(context, user);
    group->setDefaultRobotId(bot->id());
    // The sessions are moved, not copied, and keep their ids, so the old current session id stays
    // valid for the group.
    group->setChatSessionId(legacy->chatSessionId());
    group->setRecentChatTime(legacy->recentChatTime());
    group->setRecentChatText(legacy->recentChatText());
    group->setTop(legacy->top());

    // Picks who the old messages will belong to. A missing chatModel or one other than
    // legacyGpt4Name gives the new bot; legacyGpt4Name gives the group member with localId "1001",
    // or null when the group has none.
    AIDataChatPeople *answerer = bot;
    if (legacy->value(QStringLiteral("chatModel")).isNull()) {
        answerer = bot;
    } else if (legacy->chatModel() == AIDataChatPeople::legacyGpt4Name) {
        answerer = nullptr;
        for (AIDataChatPeople *member : group->people()) {
            if (member->localId() == QLatin1String("1001"))
                answerer = member;
        }
    }
    // Every session moves to the group, but without an answerer its messages keep the recipient
    // they had.
    for (AIDataChatSession *session : legacy->sessions()) {
        group->addSessionsObject(session);
        if (!answerer)
            continue;
        for (AIDataChatMessage *message : session->messages())
            message->setRelatedRecipient(answerer);
    }
    // The old bot's record stays in the store, marked as removed and taken out of the user's
    // contacts.
    legacy->setRemoved(true);
    if (user)
        user->removeContactsObject(legacy);
    context->saveData();
}
