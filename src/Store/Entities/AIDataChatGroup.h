#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Entities/AIDataContact.h"

#include <optional>

class AIDataChatPeople;
class AIUser;
class ManagedObjectContext;

// AIDataChatGroup's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatGroup_ATTRIBUTES(A)                                                                        \
    A(QString, localId, LocalId)                                                                             \
    A(QString, defaultRobotId, DefaultRobotId)

// A group chat of bots.
class AIDataChatGroup : public AIDataContact
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatGroup"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIDataChatGroup_ATTRIBUTES)

    QList<AIDataChatPeople *> people() const;
    void addPeopleObject(AIDataChatPeople *value);
    void removePeopleObject(AIDataChatPeople *value);

    static inline const QString defaultGroupLocalId = QStringLiteral("gp10000");
    // The localized name of a new group chat.
    static QString defaultName();

    // The member named by defaultRobotId, else a GPT-3.5 member, else none.
    AIDataChatPeople *defaultRobot() const override;
    // The distinct members named in `text` (pieces between "@"), in the order first named.
    QList<AIDataChatPeople *> mentionedRobots(const QString &text) const;

    // A new unsaved default group chat of `user` with its first session and the model bots 1001..1005.
    static AIDataChatGroup *createDefaultGroup(ManagedObjectContext *context, AIUser *user);
    // Fills an old group with all of its user's model bots, sets its default bot and saves the context.
    void addAllRobots(ManagedObjectContext *context);
};
