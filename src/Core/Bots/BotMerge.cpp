/*
 * Reconciles one page of service records with the user's stored bots in passes over a shrinking
 * set of records: bots with a known bot id claim theirs first, unsynced bots then claim by local
 * id, and what is left becomes new bots. The order matters, because a later pass must see just the
 * records that no earlier one claimed. A single save covers all passes. The store variant runs
 * this in a background task and afterwards asks the service to delete the repeated ids; a local
 * removed record goes only after the service confirms.
 */
#include "Core/Bots/BotMerge.h"

#include "Core/Bots/BotRequests.h"
#include "Core/Bots/BotStoreEdits.h"
#include "Core/Bots/BotsLog.h"
#include "Core/Bots/ServiceRobotRecord.h"
#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"

#include <QPointer>

#include <cmath>

namespace {
// Compares whole seconds, and the limit itself counts as newer: against an updateTime of 1000, a
// bot modified at 1060.9 gives 1060 - 60 = 1000 and wins, while 1059.9 gives 999 and loses.
bool localIsNewer(const AIDataChatPeople *bot, const AINetwork::SystemRobots::Robot &record)
{
    return qint64(std::trunc(bot->modifyTime())) - BotMerge::localWinsAfterSeconds >= record.updateTime;
}

// A null abstract leaves no digest to compare, so such a bot counts as different whatever its
// content.
bool sameContent(const AIDataChatPeople *bot, const AINetwork::SystemRobots::Robot &record)
{
    return !bot->value(QStringLiteral("abstract")).isNull() &&
           bot->abstract() == ServiceRobotRecord::digest(record);
}

QList<AIDataChatPeople *> fetchBots(ManagedObjectContext &context, const std::optional<FetchRequest> &request)
{
    QList<AIDataChatPeople *> bots;
    // No request and a failed fetch both end in an empty list; only the failure is logged.
    if (!request)
        return bots;
    StoreError error;
    const QList<ManagedObject *> found = context.execute(*request, &error);
    if (!error.domain.isEmpty()) {
        qCWarning(lcBots).noquote() << "bot merge fetch failed:" << error.message;
        return bots;
    }
    for (ManagedObject *object : found) {
        if (auto *bot = dynamic_cast<AIDataChatPeople *>(object))
            bots.append(bot);
    }
    return bots;
}
} // namespace

void BotMerge::mergeByBotId(AIDataChatPeople *bot, QMap<QString, Robot> &byBotId, QList<ObjectId> &needUpdate)
{
    const auto entry = byBotId.constFind(bot->botId());
    if (bot->botId().isEmpty() || entry == byBotId.cend())
        return;
    // Copied first, because the erase invalidates the iterator. The erase itself keeps the later
    // passes from matching this record again or making a second bot from it.
    const Robot record = *entry;
    byBotId.erase(entry);
    if (!localIsNewer(bot, record)) {
        ServiceRobotRecord::updateFromService(bot, record);
        bot->setSaved(true);
    } else if (sameContent(bot, record)) {
        // Equal content needs no sending. Taking the service's time also ends the local lead, so
        // the next merge no longer sees a local change.
        bot->setModifyTime(double(record.updateTime));
    } else {
        qCDebug(lcBots) << "need update:" << record.botId;
        needUpdate.append(bot->objectID());
    }
}

void BotMerge::mergeByLocalId(AIDataChatPeople *bot, QMap<QString, Robot> &byLocalId,
                              QList<ObjectId> &needUpdate)
{
    const std::optional<QString> number = bot->systemRobotId();
    const auto entry = number ? byLocalId.constFind(*number) : byLocalId.cend();
    if (entry == byLocalId.cend())
        return;
    const Robot record = *entry;
    byLocalId.erase(entry);
    // Whichever content wins, the stored bot takes over the service's ids here, so that a later
    // merge can find it by bot id in the first pass.
    bot->setBotId(QString::number(record.botId));
    bot->setLocalId(QString::number(record.localId));
    bot->setCreatorNum(record.creator);
    BotStoreEdits::assignNewId(bot);
    bot->setSaved(true);
    if (sameContent(bot, record)) {
        bot->setModifyTime(double(record.updateTime));
    } else if (localIsNewer(bot, record)) {
        qCDebug(lcBots) << "need update:" << record.botId;
        needUpdate.append(bot->objectID());
    }
}

void BotMerge::createMissingRobots(ManagedObjectContext &context, const ObjectId &user,
                                   const QMap<QString, Robot> &byLocalId, const QList<Robot> &noLocalId,
                                   QStringList &repeated)
{
    auto *owner = context.object<AIUser>(user);
    if (!owner)
        return;
    // A removed bot whose record is still stored must not come back as a new one; its id goes to
    // the repeated ids instead, which leads to its deletion at the service.
    QSet<QString> removedIds;
    for (const AIDataChatPeople *bot : owner->chatPeople()) {
        if (bot->removed() && !bot->botId().isEmpty())
            removedIds.insert(bot->botId());
    }
    QList<Robot> missing;
    for (auto it = byLocalId.cbegin(); it != byLocalId.cend(); ++it) {
        // An unclaimed record under defaultRobotLocalId is passed over: no bot is made from it,
        // and it is not reported as repeated.
        if (it.key() != AIDataChatPeople::defaultRobotLocalId)
            missing.append(it.value());
    }
    missing.append(noLocalId);
    for (const Robot &record : std::as_const(missing)) {
        const QString botId = QString::number(record.botId);
        if (removedIds.contains(botId)) {
            repeated.append(botId);
            continue;
        }
        AIDataChatPeople *bot = ServiceRobotRecord::createFromService(&context, record);
        owner->addContactsObject(bot);
        bot->setSaved(true);
    }
}

BotMerge::Outcome BotMerge::merge(ManagedObjectContext &context, const ObjectId &user,
                                  const QList<Robot> &records)
{
    Outcome outcome;
    QMap<QString, Robot> byBotId;
    for (const Robot &record : records) {
        // Ids below 1 are dropped. If a bot id occurs twice in the page, the later record replaces
        // the earlier.
        if (record.botId >= 1)
            byBotId.insert(QString::number(record.botId), record);
    }
    // Taken before the first pass, which removes matched entries from the map.
    outcome.serviceIds = byBotId.keys();
    const AIUser *owner = context.object<AIUser>(user);
    if (!owner)
        return outcome;

    for (AIDataChatPeople *bot :
         fetchBots(context, AIDataChatPeople::fetchRequestMatching(owner, {QStringLiteral("botId")},
                                                                   outcome.serviceIds)))
        mergeByBotId(bot, byBotId, outcome.needUpdate);

    if (!byBotId.isEmpty()) {
        QMap<QString, Robot> byLocalId;
        QList<Robot> noLocalId;
        for (const Robot &record : std::as_const(byBotId)) {
            // Without a local id there is nothing to match on, so these records skip the second
            // pass and go straight to creation.
            if (record.localId < 1) {
                noLocalId.append(record);
                continue;
            }
            const QString key = QString::number(record.localId);
            // The map is walked in text order and the first record keeps the local id. If bots 9
            // and 10 both carry local id 7, "10" sorts before "9", so 10 stays and 9 is reported
            // as repeated.
            if (byLocalId.contains(key))
                outcome.repeatedIds.append(QString::number(record.botId));
            else
                byLocalId.insert(key, record);
        }
        if (!byLocalId.isEmpty()) {
            for (AIDataChatPeople *bot :
                 fetchBots(context,
                           AIDataChatPeople::fetchRequestUnsyncedMatching(
                               owner, {QStringLiteral("localId"), QStringLiteral("id")}, byLocalId.keys())))
                mergeByLocalId(bot, byLocalId, outcome.needUpdate);
        }
        createMissingRobots(context, user, byLocalId, noLocalId, outcome.repeatedIds);
    }
    // Outside the block above, since the first pass may have edited bots even when it claimed
    // every record.
    context.saveData();
    return outcome;
}

void BotMerge::mergeServiceRobots(PersistenceController &store, const ObjectId &user,
                                  const QList<Robot> &records, std::function<void(const Outcome &)> done)
{
    // The task captures a guarded pointer, not the reference, because the store may be gone by the
    // time it runs.
    QPointer<PersistenceController> guard(&store);
    store.performBackgroundTask(
        [guard, user, records, done = std::move(done)](ManagedObjectContext &context) {
            const Outcome outcome = merge(context, user, records);
            if (guard && !outcome.repeatedIds.isEmpty())
                deleteAtService(*guard, user, outcome.repeatedIds);
            if (done)
                done(outcome);
        });
}

void BotMerge::deleteAtService(PersistenceController &store, const ObjectId &user, const QStringList &botIds)
{
    QPointer<PersistenceController> guard(&store);
    for (const QString &botId : botIds) {
        BotRequests::deleteRobot(
            botId, nullptr, [guard, user, botId](const std::optional<ServiceError> &error) {
                if (error) {
                    qCWarning(lcBots).noquote() << "deleteRobot error" << error->domain << error->code;
                    Analytics::log(
                        GAEvent::Network_sync_error,
                        QVariantMap{{QStringLiteral("type"), QStringLiteral("deleteRobot")},
                                    {QStringLiteral("error"), error->domain},
                                    {QStringLiteral("from"), QStringLiteral("sync remove repeated")}});
                    // The local store is left as it is, so a removed record stays and keeps
                    // createMissingRobots from making the bot anew.
                    return;
                }
                if (guard)
                    guard->performBackgroundTask([user, botId](ManagedObjectContext &context) {
                        // An id reported for a repeated local id may have no removed record here;
                        // the call then finds nothing and changes nothing.
                        BotStoreEdits::deleteLocalRobot(context, user, botId);
                    });
            });
    }
}
