/*
 * Describes the chat model entity and links it to the bots that use it, the inverse of
 * serviceModel in AIDataChatPeople.
 */
#include "Store/Entities/AIDataChatModel.h"

#include "Store/Entities/AIDataChatPeople.h"

EntityDescription AIDataChatModel::description()
{
    // Nullify leaves the bots in place and clears their serviceModel when the model record is
    // deleted.
    return {entityName(),
            QString(),
            attributeTable(),
            {},
            {{QStringLiteral("robots"), QStringLiteral("AIDataChatPeople"), QStringLiteral("serviceModel"),
              DeleteRule::Nullify}},
            {},
            [] { return new AIDataChatModel; }};
}

QList<AIDataChatPeople *> AIDataChatModel::robots() const
{
    return relatedSetAs<AIDataChatPeople>(QStringLiteral("robots"));
}

void AIDataChatModel::addRobotsObject(AIDataChatPeople *value)
{
    addRelated(QStringLiteral("robots"), value);
}

void AIDataChatModel::removeRobotsObject(AIDataChatPeople *value)
{
    removeRelated(QStringLiteral("robots"), value);
}
