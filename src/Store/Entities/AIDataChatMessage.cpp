/*
 * Describes the message entity to the store engine and reaches its relationships through
 * ManagedObject's generic helpers, which take the relationship as a string. An accessor therefore
 * has to use exactly the name that description() declares. A question and its answers share one
 * link seen from two sides: askMessage on the answer, anwsers on the question.
 */
#include "Store/Entities/AIDataChatMessage.h"

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"

EntityDescription AIDataChatMessage::description()
{
    // The empty second string stands where AIDataChatPeople names its parent entity. The anwsers
    // entry has askMessage as its inverse and is declared Nullify, so answers are unlinked rather
    // than deleted with their question; a session declares its messages Cascade instead.
    return {entityName(),
            QString(),
            attributeTable(),
            {{QStringLiteral("session"), QStringLiteral("AIDataChatSession")},
             {QStringLiteral("relatedRecipient"), QStringLiteral("AIDataContact")},
             {QStringLiteral("askMessage"), QStringLiteral("AIDataChatMessage")},
             {QStringLiteral("prompt"), QStringLiteral("AIPrompt")}},
            {{QStringLiteral("anwsers"), QStringLiteral("AIDataChatMessage"), QStringLiteral("askMessage"),
              DeleteRule::Nullify}},
            {},
            [] { return new AIDataChatMessage; }};
}

AIDataChatSession *AIDataChatMessage::session() const
{
    return relatedAs<AIDataChatSession>(QStringLiteral("session"));
}

void AIDataChatMessage::setSession(const AIDataChatSession *value)
{
    setRelated(QStringLiteral("session"), value);
}

AIDataContact *AIDataChatMessage::relatedRecipient() const
{
    return relatedAs<AIDataContact>(QStringLiteral("relatedRecipient"));
}

void AIDataChatMessage::setRelatedRecipient(const AIDataContact *value)
{
    setRelated(QStringLiteral("relatedRecipient"), value);
}

AIDataChatMessage *AIDataChatMessage::askMessage() const
{
    return relatedAs<AIDataChatMessage>(QStringLiteral("askMessage"));
}

void AIDataChatMessage::setAskMessage(const AIDataChatMessage *value)
{
    setRelated(QStringLiteral("askMessage"), value);
}

AIPrompt *AIDataChatMessage::prompt() const
{
    return relatedAs<AIPrompt>(QStringLiteral("prompt"));
}

void AIDataChatMessage::setPrompt(const AIPrompt *value)
{
    setRelated(QStringLiteral("prompt"), value);
}

QList<AIDataChatMessage *> AIDataChatMessage::anwsers() const
{
    return relatedSetAs<AIDataChatMessage>(QStringLiteral("anwsers"));
}

void AIDataChatMessage::addAnwsersObject(AIDataChatMessage *value)
{
    addRelated(QStringLiteral("anwsers"), value);
}

void AIDataChatMessage::removeAnwsersObject(AIDataChatMessage *value)
{
    removeRelated(QStringLiteral("anwsers"), value);
}

FetchRequest AIDataChatMessage::fetchRequestForSession(const AIDataChatSession *session)
{
    // There is one sort key, so messages with an equal creationTime have no order fixed here.
    // AIDataChatSession::hasMessages() uses the same request just to test for a match.
    return {entityName(),
            Predicate::eq(QStringLiteral("session"), session),
            {{QStringLiteral("creationTime"), true}},
            0};
}
