#pragma once

#include "Service/SystemRobots.h"
#include "Store/Engine/ObjectId.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class AIDataChatPeople;
class ManagedObjectContext;
class PersistenceController;

// Merges one page of the service's bot list into the user's stored bots: a stored bot takes the service's
// content, or keeps its own newer content and is marked for sending, or a new stored bot is made; records
// that repeat a local id, and records of bots the user deleted here, are deleted at the service.
class BotMerge
{
public:
    using Robot = AINetwork::SystemRobots::Robot;

    struct Outcome
    {
        // Stored bots whose own content must be sent to the service.
        QList<ObjectId> needUpdate;
        // The page's bot ids (bot_id above 0), sorted as text.
        QStringList serviceIds;
        // Bot ids the service is asked to delete.
        QStringList repeatedIds;
    };

    // A local change at least this much newer than the service's keeps the local content.
    static constexpr qint64 localWinsAfterSeconds = 60;

    // The merge itself, in one context and one save. Without the user nothing is fetched, made or deleted.
    static Outcome merge(ManagedObjectContext &context, const ObjectId &user, const QList<Robot> &records);

    // One background task of `store`: the merge, then the deletions at the service (not awaited; each that
    // the service confirms removes the removed record in a task of its own). `done` runs on the store's
    // background thread with the outcome.
    static void mergeServiceRobots(PersistenceController &store, const ObjectId &user,
                                   const QList<Robot> &records, std::function<void(const Outcome &)> done);

    // Asks the service to delete each bot; on success the user's removed record of it leaves the store.
    static void deleteAtService(PersistenceController &store, const ObjectId &user,
                                const QStringList &botIds);

private:
    static void mergeByBotId(AIDataChatPeople *bot, QMap<QString, Robot> &byBotId,
                             QList<ObjectId> &needUpdate);
    static void mergeByLocalId(AIDataChatPeople *bot, QMap<QString, Robot> &byLocalId,
                               QList<ObjectId> &needUpdate);
    static void createMissingRobots(ManagedObjectContext &context, const ObjectId &user,
                                    const QMap<QString, Robot> &byLocalId, const QList<Robot> &noLocalId,
                                    QStringList &repeated);
};
