/*
 * Brings the stored bots and the service's list into line through a chain of callbacks.
 * startSync() moves to the store's background thread and reads the list page by page; each page is
 * merged, and its service ids and the object ids of bots to send pile up in m_serviceIds and
 * m_needUpdate. Then come the upload, delete and update passes in that order, because an upload
 * adds to the ids that the delete pass spares and takes its bot off the update list. A failed
 * listing ends the run before the passes, while a failure on one bot is logged and the run goes
 * on.
 */
#include "Core/Bots/BotSync.h"

#include "Core/Bots/BotMerge.h"
#include "Core/Bots/BotStoreEdits.h"
#include "Core/Bots/BotsLog.h"
#include "Foundation/Log/GAEvent.h"
#include "Service/Pipeline/ResultModal.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QUrl>

using namespace AINetwork;

namespace {
void logFailure(const QString &type, const ServiceError &error, const QString &from)
{
    qCWarning(lcBots).noquote() << "bot sync:" << type << "failed:" << error.domain << error.code;
    Analytics::log(GAEvent::Network_sync_error, QVariantMap{{QStringLiteral("type"), type},
                                                            {QStringLiteral("error"), error.domain},
                                                            {QStringLiteral("from"), from}});
}

// No request gives an empty list. A failed fetch is logged and whatever it returned is still used,
// so callers cannot tell a failure from an empty result.
QList<AIDataChatPeople *> fetchBots(ManagedObjectContext &context, const std::optional<FetchRequest> &request)
{
    QList<AIDataChatPeople *> bots;
    if (!request)
        return bots;
    StoreError error;
    const QList<ManagedObject *> found = context.execute(*request, &error);
    if (!error.domain.isEmpty())
        qCWarning(lcBots).noquote() << "bot sync fetch failed:" << error.message;
    for (ManagedObject *object : found) {
        if (auto *bot = dynamic_cast<AIDataChatPeople *>(object))
            bots.append(bot);
    }
    return bots;
}

// A reply that comes after its pass ended writes nothing.
void dropLateReply()
{
    qCDebug(lcBots) << "late reply dropped";
}

// Both ends belong to the range: 1000 and 1099 are in, 999 and 1100 are out. The delete pass
// removes such a bot from the store without asking the service.
bool inDeviceOnlyRange(qint64 number)
{
    return number >= 1000 && number <= 1099;
}
} // namespace

BotSync::BotSync(PersistenceController &store, AvatarReader reader, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_reader(std::move(reader))
{}

BotSync::~BotSync()
{
    // The worker lives on the background thread, so its deletion is left to that thread's event
    // loop; a plain delete here could run while one of its timers fires there.
    if (m_worker)
        m_worker->deleteLater();
}

QObject *BotSync::worker() const
{
    return m_worker;
}

void BotSync::startSync(const ObjectId &user, const QString &language, Callback callback)
{
    if (m_running) {
        if (callback)
            callback(ServiceError{QStringLiteral("busy"), -201});
        return;
    }
    // Set here, before the task is queued, so a second call is refused even while the first run
    // has not yet begun.
    m_running = true;
    m_store.performBackgroundTask(
        [this, user, language, callback = std::move(callback)](ManagedObjectContext &) {
            // Made on the store's background thread, so it lives there: the run's replies and timers come to
            // it, between the store's tasks.
            if (!m_worker)
                m_worker = new QObject;
            m_user = user;
            m_language = language;
            m_callback = callback;
            // finish() leaves both lists as they were, so they are emptied here: an id left from
            // an earlier run would shield a bot from the delete pass.
            m_needUpdate.clear();
            m_serviceIds.clear();
            m_pass.reset();
            loadPage(1);
        });
}

void BotSync::loadPage(int page)
{
    // Pages count from 1, so page 200 is the last one asked for; a total that needs page 201 ends
    // the run here.
    if (page > maxPages) {
        finish(ServiceError{QStringLiteral("The bot list has more than %1 pages").arg(maxPages), -202});
        return;
    }
    qCDebug(lcBots) << "load language:" << m_language << "page" << page;
    BotRequests::robotListRequest(m_language, page)
        ->responseDecodable<ResultNoDataModal<SystemRobots::ResultModel>>(
            worker(), [this, page](const auto &result) { handlePage(result, page); });
}

// Handles one page of the list. A transport error, a non-zero code and a reply without data each
// end the run, because the delete pass would take the bots on an unread page for missing.
void BotSync::handlePage(const RequestResult<ResultNoDataModal<SystemRobots::ResultModel>> &result, int page)
{
    if (!result.ok()) {
        qCDebug(lcBots).noquote() << "bot list failed:" << result.error().description;
        finish(nsErrorFromRequestError(result.error()));
        return;
    }
    const auto &envelope = result.value();
    if (envelope.code != 0 || !envelope.data) {
        // A reply with code 0 but no data also gets here, so the error may carry code 0: its
        // presence, not its code, marks the failure.
        finish(ServiceError{envelope.msg, envelope.code});
        return;
    }
    const QList<Robot> records = envelope.data->list.value_or(QList<Robot>());
    const qint64 total = envelope.data->pager.total;
    // Were the page size 20 and the total 45, an empty page 2 would cover 40 and fail with -203,
    // while an empty page 3 would cover 60 and be a normal end. An empty first page with a total
    // of 0 is normal too.
    if (records.isEmpty()) {
        // A gap in the listing would let the delete pass remove bots the service still has.
        if (qint64(page) * BotRequests::pageSize < total) {
            finish(ServiceError{QStringLiteral("The bot list ended before its count"), -203});
            return;
        }
        finishPage({}, {}, total, page);
        return;
    }
    const auto context = m_store.newBackgroundContext();
    const BotMerge::Outcome outcome = BotMerge::merge(*context, m_user, records);
    if (!outcome.repeatedIds.isEmpty())
        BotMerge::deleteAtService(m_store, m_user, outcome.repeatedIds);
    finishPage(outcome.needUpdate, outcome.serviceIds, total, page);
}

void BotSync::finishPage(const QList<ObjectId> &needUpdate, const QStringList &serviceIds, qint64 total,
                         int page)
{
    m_needUpdate.append(needUpdate);
    m_serviceIds.append(serviceIds);
    if (qint64(page) * BotRequests::pageSize >= total)
        uploadLocalRobots();
    else
        loadPage(page + 1);
}

void BotSync::uploadLocalRobots()
{
    const auto context = m_store.newBackgroundContext();
    const AIUser *user = context->object<AIUser>(m_user);
    const QList<AIDataChatPeople *> bots = fetchBots(*context, AIDataChatPeople::fetchRequestUnsaved(user));
    // The wait starts here, before the first request. One expectation covers a bot's whole way,
    // the picture upload and then its record.
    const auto pass = BotSyncPass::start(worker(), m_waits.upload, [this] { continueAfterUpload(); });
    m_pass = pass;
    for (AIDataChatPeople *bot : bots) {
        pass->expect();
        const std::optional<AvatarObj> avatar = bot->avatar();
        if (!avatar || avatar->kind() != AvatarObj::Kind::filePath) {
            uploadRobot(bot, pass);
            continue;
        }
        // Only a plain file name inside the avatar folder is read; anything else counts as unreadable.
        const QString path = avatar->filePathInFolder();
        const std::optional<QByteArray> png = path.isEmpty() || !m_reader ? std::nullopt : m_reader(path);
        if (!png) {
            bot->setAvatar(AvatarObj::name(QStringLiteral("Cover-letter-avatar")));
            uploadRobot(bot, pass);
            continue;
        }
        // The reply must not hold `bot`, which belongs to a context that ends with this function;
        // it looks the bot up again by id.
        const ObjectId id = bot->objectID();
        BotRequests::uploadAvatar(
            *png, worker(),
            [this, id, pass](const std::optional<QString> &address,
                             const std::optional<ServiceError> &error) {
                if (!pass->alive())
                    return dropLateReply();
                const QUrl url(address.value_or(QString()), QUrl::StrictMode);
                const auto replyContext = m_store.newBackgroundContext();
                auto *uploaded = replyContext->object<AIDataChatPeople>(id);
                if (error || !address || !url.isValid() || url.host().isEmpty() || !uploaded) {
                    // The bot stays unsaved with its file, and waits for the next sync.
                    qCWarning(lcBots) << "bot avatar upload failed"
                                      << (error ? error->domain : QStringLiteral("no address"));
                    // Counted although nothing was stored, or the pass would stay open until its
                    // timeout.
                    pass->applied();
                    return;
                }
                // Saved before the bot is sent, so if that request fails the next sync finds an
                // address and need not upload the picture again.
                uploaded->setAvatar(AvatarObj::url(url));
                replyContext->saveData();
                uploadRobot(uploaded, pass);
            });
    }
    // Must come before seal(): with no reply outstanding, seal() starts the next pass at once, and
    // that reads the store through another context.
    context->saveData();
    pass->seal();
}

// Picks the request from the bot's ids. Number 0, botId "57" and not saved: create. Number 1003,
// botId "57" and creator 0: add by botId. Number 1003 with creator 12, or with an empty botId:
// update. The caller must have called expect() for this bot; the reply counts it off.
void BotSync::uploadRobot(AIDataChatPeople *bot, const std::shared_ptr<BotSyncPass> &pass)
{
    const ObjectId id = bot->objectID();
    const bool present = bot->systemRobotNumber() > 0 || (!bot->botId().isEmpty() && bot->saved());
    auto apply = [this, id, pass](const QString &type) {
        return [this, id, pass, type](const std::optional<Robot> &record,
                                      const std::optional<ServiceError> &error) {
            applyUploadReply(id, record, error, type, pass);
        };
    };
    if (!present) {
        BotRequests::sendRobotRequest(*bot, &BotRequests::createRobotRequest, worker(),
                                      apply(QStringLiteral("addRobot")));
    } else if (bot->creatorNum() == 0 && !bot->botId().isEmpty()) {
        // Only an accepted add with a record is applied: a refused one leaves the bot unsaved.
        auto applied = apply(QStringLiteral("add system robot"));
        BotRequests::addRobot(
            bot->botId(), worker(),
            [applied](const std::optional<Robot> &record, const std::optional<ServiceError> &error) {
                // applyUploadReply() would count a reply with neither record nor error without a
                // word, so it is turned into an error and logged.
                if (!record && !error)
                    applied(std::nullopt, ServiceError{QStringLiteral("The add has no record"), 0});
                else
                    applied(record, error);
            });
    } else {
        BotRequests::sendRobotRequest(*bot, &BotRequests::updateRobotRequest, worker(),
                                      apply(QStringLiteral("update")));
    }
}

void BotSync::applyUploadReply(const ObjectId &id, const std::optional<Robot> &record,
                               const std::optional<ServiceError> &error, const QString &type,
                               const std::shared_ptr<BotSyncPass> &pass)
{
    if (!pass->alive())
        return dropLateReply();
    if (error) {
        logFailure(type, *error, QStringLiteral("upload local robot"));
    } else if (record) {
        const auto context = m_store.newBackgroundContext();
        if (auto *bot = context->object<AIDataChatPeople>(id)) {
            bot->setSaved(true);
            bot->setBotId(QString::number(record->botId));
            // The bot is saved now and would match the delete pass's fetch; its new id on the list
            // keeps it from being deleted as missing.
            m_serviceIds.append(bot->botId());
            bot->setLocalId(QString::number(record->localId));
            bot->setCreatorNum(record->creator);
            bot->setModifyTime(double(record->updateTime));
            bot->setAbstract(bot->contentDigest());
            BotStoreEdits::assignNewId(bot);
            // Just sent in full, so the update pass need not send it again.
            m_needUpdate.removeOne(id);
            context->saveData();
        }
    }
    pass->applied();
}

void BotSync::continueAfterUpload()
{
    // With no ids to exclude, the delete pass would take all saved bots for missing, so it is
    // skipped.
    if (m_serviceIds.isEmpty())
        updateChangedRobots();
    else
        deleteMissingRobots();
}

void BotSync::deleteMissingRobots()
{
    const auto context = m_store.newBackgroundContext();
    const AIUser *user = context->object<AIUser>(m_user);
    const QList<AIDataChatPeople *> bots =
        fetchBots(*context, AIDataChatPeople::fetchRequestSavedExcluding(user, m_serviceIds));
    const auto pass = BotSyncPass::start(worker(), m_waits.remove, [this] { updateChangedRobots(); });
    m_pass = pass;
    for (AIDataChatPeople *bot : bots) {
        if (bot->botId().isEmpty())
            continue;
        if (inDeviceOnlyRange(bot->systemRobotNumber())) {
            BotStoreEdits::deleteBot(bot);
            continue;
        }
        // The stored bot goes only after the service has confirmed; on an error it stays, and a
        // later sync that still misses it tries again.
        pass->expect();
        const ObjectId id = bot->objectID();
        const QString botId = bot->botId();
        BotRequests::deleteRobot(
            botId, worker(), [this, id, botId, pass](const std::optional<ServiceError> &error) {
                if (!pass->alive())
                    return dropLateReply();
                qCDebug(lcBots) << "botId:" << botId;
                if (error) {
                    logFailure(QStringLiteral("deleteRobot"), *error, QStringLiteral("sync delete"));
                } else {
                    const auto replyContext = m_store.newBackgroundContext();
                    if (auto *gone = replyContext->object<AIDataChatPeople>(id)) {
                        BotStoreEdits::deleteBot(gone);
                        replyContext->saveData();
                    }
                }
                pass->applied();
            });
    }
    context->saveData();
    pass->seal();
}

// Sends the bots left in m_needUpdate. Failures are logged per bot and the run still ends without
// an error, so the callback's success says that the passes ran, not that each bot arrived.
void BotSync::updateChangedRobots()
{
    if (m_needUpdate.isEmpty()) {
        finish(std::nullopt);
        return;
    }
    const auto context = m_store.newBackgroundContext();
    const auto pass = BotSyncPass::start(worker(), m_waits.update, [this] { finish(std::nullopt); });
    m_pass = pass;
    for (const ObjectId &id : std::as_const(m_needUpdate)) {
        AIDataChatPeople *bot = context->object<AIDataChatPeople>(id);
        if (!bot)
            continue;
        pass->expect();
        // Either id is enough here, saved or not: number 0 with botId "57" is an update, where
        // uploadRobot() would create the bot while it is unsaved.
        const bool named = !bot->botId().isEmpty() || bot->systemRobotNumber() > 0;
        const QString type = named ? QStringLiteral("update") : QStringLiteral("addRobot");
        BotRequests::sendRobotRequest(*bot,
                                      named ? BotRequests::Builder(&BotRequests::updateRobotRequest)
                                            : &BotRequests::createRobotRequest,
                                      worker(),
                                      [this, id, pass, type](const std::optional<Robot> &record,
                                                             const std::optional<ServiceError> &error) {
                                          if (!pass->alive())
                                              return dropLateReply();
                                          if (error) {
                                              logFailure(type, *error, QStringLiteral("update in sync"));
                                          } else if (record) {
                                              const auto replyContext = m_store.newBackgroundContext();
                                              if (auto *sent = replyContext->object<AIDataChatPeople>(id)) {
                                                  sent->setSaved(true);
                                                  sent->setBotId(QString::number(record->botId));
                                                  sent->setCreatorNum(record->creator);
                                                  sent->setModifyTime(double(record->updateTime));
                                                  if (type == QLatin1String("update"))
                                                      sent->setLocalId(QString::number(record->localId));
                                                  replyContext->saveData();
                                              }
                                          }
                                          pass->applied();
                                      });
    }
    pass->seal();
}

// Called on the worker's thread; the lambda is posted to this object's thread, where m_running
// belongs. The flag falls before the callback runs, so the callback may start the next sync.
void BotSync::finish(const std::optional<ServiceError> &error)
{
    m_pass.reset();
    const Callback callback = std::exchange(m_callback, {});
    QMetaObject::invokeMethod(this, [this, callback, error] {
        m_running = false;
        if (callback)
            callback(error);
    });
}
