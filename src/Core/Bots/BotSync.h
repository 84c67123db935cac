#pragma once

#include "Core/Bots/BotRequests.h"
#include "Core/Bots/BotSyncPass.h"
#include "Service/Pipeline/ResultModal.h"
#include "Store/Engine/ObjectId.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AIDataChatPeople;
class ManagedObjectContext;
class PersistenceController;

// One run of the bot sync: pages through the service's bot list merging each page, then sends the bots
// made here (upload pass), deletes the bots the service no longer lists (delete pass, only after a complete
// listing) and sends local edits (update pass); it reports once, on the main thread. Every step after the
// start runs on the store's background thread between its tasks, each with a context of its own: only
// object ids and service ids are kept between replies. One run at a time.
class BotSync : public QObject
{
    Q_OBJECT
public:
    struct Waits
    {
        std::chrono::milliseconds upload{180'000};
        std::chrono::milliseconds remove{60'000};
        std::chrono::milliseconds update{180'000};
    };
    using Callback = std::function<void(const std::optional<ServiceError> &error)>;
    // The avatar file as the service takes it: drawn at 208 x 208 as PNG; none when it cannot be read.
    using AvatarReader = std::function<std::optional<QByteArray>(const QString &path)>;

    static constexpr int maxPages = 200;
    static constexpr int avatarSide = 208;

    BotSync(PersistenceController &store, AvatarReader reader, QObject *parent = nullptr);
    ~BotSync() override;

    void setWaits(const Waits &waits) { m_waits = waits; }
    bool isRunning() const { return m_running; }

    // Main thread. While a run is under way the callback gets "busy" at once and the run goes on.
    void startSync(const ObjectId &user, const QString &language, Callback callback);

private:
    using Robot = AINetwork::SystemRobots::Robot;

    QObject *worker() const;
    void loadPage(int page);
    void handlePage(
        const RequestResult<AINetwork::ResultNoDataModal<AINetwork::SystemRobots::ResultModel>> &result,
        int page);
    void finishPage(const QList<ObjectId> &needUpdate, const QStringList &serviceIds, qint64 total, int page);
    void uploadLocalRobots();
    void uploadRobot(AIDataChatPeople *bot, const std::shared_ptr<BotSyncPass> &pass);
    void applyUploadReply(const ObjectId &bot, const std::optional<Robot> &record,
                          const std::optional<ServiceError> &error, const QString &type,
                          const std::shared_ptr<BotSyncPass> &pass);
    void continueAfterUpload();
    void deleteMissingRobots();
    void updateChangedRobots();
    void finish(const std::optional<ServiceError> &error);

    PersistenceController &m_store;
    AvatarReader m_reader;
    Waits m_waits;
    bool m_running = false; // main thread
    // The run's state, on the store's background thread.
    QObject *m_worker = nullptr;
    ObjectId m_user;
    QString m_language;
    Callback m_callback;
    QList<ObjectId> m_needUpdate;
    QStringList m_serviceIds;
    std::shared_ptr<BotSyncPass> m_pass;
};
