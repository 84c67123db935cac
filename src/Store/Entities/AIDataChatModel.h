/*
 * Declares a record for a chat model with a few plain attributes and the set of bots attached to
 * it.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIDataChatPeople;

// AIDataChatModel's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatModel_ATTRIBUTES(A)                                                                        \
    A(QString, name, Name)                                                                                   \
    A(QString, identity, Identity)                                                                           \
    A(qint64, level, Level)

// A chat model record (part of the model; no records are made).
class AIDataChatModel : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatModel"); }
    static EntityDescription description();

    // A bot's modelName() does not consult these attributes; it reads the bot's own chatModel
    // text.
    ORBEL_ATTRIBUTES(AIDataChatModel_ATTRIBUTES)

    QList<AIDataChatPeople *> robots() const;
    // The other side of this link is AIDataChatPeople::setServiceModel(), which holds a single
    // model per bot.
    void addRobotsObject(AIDataChatPeople *value);
    void removeRobotsObject(AIDataChatPeople *value);
};
