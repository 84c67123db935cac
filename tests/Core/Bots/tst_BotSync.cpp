/*
 * Runs whole bot syncs against a fake service and a real store, then compares the requests the
 * fake recorded with what a new background context reads back. Most tests seed the store and the
 * fake, call sync(), which waits for the report and drains the background tasks, and check
 * afterwards. Tests that need the BotSync object to outlive its report, or two runs on one object,
 * use start() directly. Log lines are captured too, because a dropped late reply shows up only
 * there. The fake and the captured lines are shared and cleared before each test or data row.
 */
#include "BotStoreFixture.h"
#include "Core/Bots/BotSync.h"
#include "Widgets/Images/AvatarPng.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTest>
#include <QThread>

namespace {
// A Qt message handler is called on whichever thread logs, and the sync has background tasks, so
// both the handler and the readers take this lock.
QMutex g_linesMutex;
QStringList g_lines;

// Lines are kept and not passed on, so messages logged after the handler is installed, including
// the warning in sync(), do not reach the console.
void keepLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&g_linesMutex);
    g_lines.append(text);
}

// This matches a whole line, not a part of one; a change to the wording of the log message breaks
// the tests that ask for it.
bool logged(const QString &text)
{
    QMutexLocker lock(&g_linesMutex);
    return g_lines.contains(text);
}
} // namespace

// A whole bot sync against the fake service and a real store: paging, the three passes, time-outs.
class tst_BotSync : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceProcess> m_fakeProcess;
    FakeServiceProcess &fake() { return *m_fakeProcess; }

    // Calls are counted instead of flagged, so a sync that reports twice fails the tests that
    // compare the count with 1.
    struct Run
    {
        int calls = 0;
        bool onMainThread = false;
        std::optional<ServiceError> error;
    };

    // The completion shares ownership of the run, so a late report still has somewhere to write.
    // It may also fire before startSync() returns, as the busy case does, so the run is created
    // first.
    std::shared_ptr<Run> start(BotSync &sync, BotStoreFixture &store)
    {
        auto run = std::make_shared<Run>();
        sync.startSync(store.user->objectID(), QStringLiteral("en"),
                       [run](const std::optional<ServiceError> &error) {
                           ++run->calls;
                           run->onMainThread = QThread::currentThread() == qApp->thread();
                           run->error = error;
                       });
        return run;
    }

    // Runs one sync to its report.
    std::shared_ptr<Run> sync(BotStoreFixture &store, BotSync::Waits waits = {})
    {
        // The local object hides the method of the same name and lives only until this method
        // returns. Its second argument is what reads the avatar files for the upload.
        BotSync sync(store.controller, [](const QString &path) { return AvatarPng::fromFile(path); });
        sync.setWaits(waits);
        const auto run = start(sync, store);
        // The report needs a running event loop, which this wait provides for up to ten seconds.
        if (!QTest::qWaitFor([&] { return run->calls > 0; }, 10000))
            qWarning("the sync did not report");
        // Background work on the store has to finish before the caller reads it back and before
        // the BotSync goes out of scope.
        store.controller.drainBackgroundTasks();
        return run;
    }

    // A listing gets its page number appended, as in "/v1/bots/list?2", so one comparison covers
    // the kind, number, order and pages of the requests.
    QStringList paths()
    {
        QStringList seen;
        for (const QJsonValue &request : fake().requests()) {
            const QString path = request["path"].toString();
            seen.append(path == "/v1/bots/list" ? path + "?" + request["query"]["page"].toString() : path);
        }
        return seen;
    }

    // Ids run on from the first: records(60, 1) gives ids 1 to 60, named "Bot 0" to "Bot 59".
    static QJsonArray records(int count, qint64 firstId)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(BotStoreFixture::record(firstId + i, 0, QStringLiteral("Bot %1").arg(i), 5));
        return list;
    }

    // The total is independent of the list, so a reply can promise more bots than it holds.
    static QJsonObject page(qint64 total, const QJsonArray &list)
    {
        return {{"pager", QJsonObject{{"total", total}, {"page_size", 50}, {"page", 1}}}, {"List", list}};
    }

    // A new context reads what was stored, not the objects the view still holds in memory. The
    // returned object belongs to the context in keep, so the next call with the same keep destroys
    // it. The result is null when the bot is gone.
    AIDataChatPeople *fresh(BotStoreFixture &store, const ObjectId &id,
                            std::unique_ptr<ManagedObjectContext> &keep)
    {
        keep = store.controller.newBackgroundContext();
        return keep->object<AIDataChatPeople>(id);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fakeProcess = std::make_unique<FakeServiceProcess>();
        QVERIFY(fake().start());
        ServiceTestSupport::useFakeService(fake());
        qInstallMessageHandler(keepLine);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        // refusedConnection() empties this pointer, hence the check.
        if (m_fakeProcess)
            fake().reset();
        QMutexLocker lock(&g_linesMutex);
        g_lines.clear();
    }

    // Even an empty account costs one listing request, and with nothing stored here either, none
    // of the passes sends anything.
    void noBots()
    {
        BotStoreFixture store;
        const auto run = sync(store);
        QCOMPARE(run->calls, 1);
        QVERIFY(run->onMainThread);
        QVERIFY(!run->error);
        QCOMPARE(paths(), QStringList{"/v1/bots/list?1"});
    }

    void paging_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("pages");
        // At 50 bots a page, 120 take three pages of 50, 50 and 20.
        QTest::newRow("120") << 120 << QStringList{"/v1/bots/list?1", "/v1/bots/list?2", "/v1/bots/list?3"};
        // An exact multiple: the sync stops after page 2 and does not ask for an empty third page.
        QTest::newRow("100") << 100 << QStringList{"/v1/bots/list?1", "/v1/bots/list?2"};
    }

    void paging()
    {
        QFETCH(int, total);
        QFETCH(QStringList, pages);
        BotStoreFixture store;
        fake().setBots(records(total, 1));
        const auto run = sync(store);
        QVERIFY(!run->error);
        QCOMPARE(paths(), pages);
        // Reading through a new context shows that the merged bots were really saved.
        auto context = store.controller.newBackgroundContext();
        QCOMPARE(store.storedBots(*context).size(), total);
    }

    // A listing that fails or is incomplete ends the sync with an error and runs no pass; what merged
    // before stays.
    void incompleteListing_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("merged");
        // Page 1 is served normally and its 50 of the 60 bots are merged before page 2 fails. The
        // error carries the reply's own code, 0, so it is the presence of an error that ends the
        // sync, not its code.
        QTest::newRow("page 2 without data") << QJsonObject{{"path", "/v1/bots/list"},
                                                            {"query", QJsonObject{{"page", "2"}}},
                                                            {"code", 0},
                                                            {"msg", "m"}}
                                             << 0 << 50;
        QTest::newRow("http 500") << QJsonObject{{"path", "/v1/bots/list"}, {"status", 500}, {"body", "x"}}
                                  << 0 << 0;
        // The page is well formed but empty while the total promises 100000; the sync gives up
        // with an error instead of asking for page after page.
        QTest::newRow("empty page, huge count")
            << QJsonObject{{"path", "/v1/bots/list"}, {"code", 0}, {"data", page(100000, {})}} << -203 << 0;
    }

    void incompleteListing()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, code);
        QFETCH(int, merged);
        BotStoreFixture store;
        // Both bots are there to tempt the passes: 900 is saved but not listed, so a delete pass
        // would take it, and the unsent one would be uploaded.
        AIDataChatPeople *mine = store.bot(QStringLiteral("Saved here"));
        mine->setSaved(true);
        mine->setBotId(QStringLiteral("900"));
        AIDataChatPeople *unsent = store.bot(QStringLiteral("Unsent"));
        Q_UNUSED(unsent)
        store.view()->saveData();
        fake().setBots(records(60, 1));
        fake().addScenario(scenario);
        const auto run = sync(store);
        QVERIFY(run->error);
        QCOMPARE(run->error->code, code);
        for (const QString &path : paths())
            QVERIFY2(path.startsWith("/v1/bots/list"), qPrintable(path));
        auto context = store.controller.newBackgroundContext();
        // The two local bots must survive next to the merged ones, so the first row expects 50 + 2
        // = 52.
        QCOMPARE(store.storedBots(*context).size(), merged + 2);
    }

    // The service lists one bot: a saved model bot it no longer lists goes on the device only, a user bot
    // goes at the service first (with its conversation), one without a service id stays, and one whose
    // deletion fails stays.
    void deletePass()
    {
        BotStoreFixture store;
        // In this setup only the model bot gets a local id; the others leave it empty.
        auto savedBot = [&](const QString &name, const QString &localId, const QString &botId) {
            AIDataChatPeople *bot = store.bot(name);
            bot->setSaved(true);
            bot->setLocalId(localId);
            bot->setBotId(botId);
            return bot;
        };
        const ObjectId model = savedBot("Model", "1002", "2")->objectID();
        AIDataChatPeople *user = savedBot("User", "", "77");
        // A conversation is attached to the user bot to check that it goes together with its
        // owner.
        auto *session = store.view()->insert<AIDataChatSession>();
        session->setId(Store::newUuid());
        user->addSessionsObject(session);
        const ObjectId userBot = user->objectID();
        const ObjectId noId = savedBot("No id", "", "")->objectID();
        // A service id that is no number: its deletion fails at once.
        const ObjectId refused = savedBot("Refused", "", "x78")->objectID();
        store.view()->saveData();
        fake().setBots(records(1, 1));
        // The fake lists only bot 1, so the reply to the deletion of 77 is scripted as a success.
        fake().addScenario({{"path", "/v1/bots/delete"}, {"code", 0}, {"data", QJsonObject()}});
        const auto run = sync(store);
        QVERIFY(!run->error);
        // The single request is for 77. The model bot goes without one, the bot without an id is
        // skipped, and "x78" is refused before anything is sent.
        QCOMPARE(fake().requestsTo("/v1/bots/delete").size(), 1);
        // A failed deletion is reported as an event and does not turn the result of the sync into
        // an error.
        QVERIFY(store.events.contains(
            "Network_sync_error {error: Invalid bot id, from: sync delete, type: deleteRobot}"));
        std::unique_ptr<ManagedObjectContext> context;
        QVERIFY(!fresh(store, model, context));
        QVERIFY(fresh(store, noId, context));
        QVERIFY(fresh(store, refused, context));
        // This call comes last because the next line asks the same context for the conversation.
        QVERIFY(!fresh(store, userBot, context));
        QVERIFY(!context->existingObject(session->objectID()));
    }

    // Bots made here: a file avatar is uploaded, then the bot created with its address; it gets a new id that
    // its group follows, and the delete pass of the run leaves it. A missing file or a path leading out of
    // the folder sends the placeholder; a refused add leaves its bot unsaved.
    void uploadPass()
    {
        BotStoreFixture store;
        // Saving an image does not create missing folders, so the folder must exist first.
        QDir().mkpath(AvatarObj::avatarImagesDirectory());
        const QString file = Store::newUuid() + QStringLiteral(".png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(AvatarObj::avatarImagesDirectory()).filePath(file)));
        AIDataChatPeople *withFile = store.bot(QStringLiteral("Painted"));
        withFile->setAvatar(AvatarObj::filePath(file));
        auto *group = store.view()->insert<AIDataChatGroup>();
        group->setId(Store::newUuid());
        store.user->addContactsObject(group);
        group->addPeopleObject(withFile);
        // The group refers to its default bot by id, and the upload gives the bot a new one;
        // without a matching update the group would point at nothing.
        group->setDefaultRobotId(withFile->id());
        const QString oldId = withFile->id();
        AIDataChatPeople *missing = store.bot(QStringLiteral("Missing"));
        missing->setAvatar(AvatarObj::filePath(QStringLiteral("gone.png")));
        AIDataChatPeople *outside = store.bot(QStringLiteral("Outside"));
        outside->setAvatar(AvatarObj::filePath(QStringLiteral("../x.png")));
        AIDataChatPeople *added = store.bot(QStringLiteral("Added"));
        // A bot id on an unsaved bot sends it to the add request instead of create, which is why
        // only three creates are expected below.
        added->setLocalId(QStringLiteral("5"));
        added->setBotId(QStringLiteral("4001"));
        store.view()->saveData();
        const ObjectId addedId = added->objectID();
        fake().addScenario({{"path", "/v1/bots/add"}, {"code", 3}, {"msg", "refused"}});

        const auto run = sync(store);
        QVERIFY(!run->error);
        // Only the painted picture exists inside the folder. The other two file avatars cause no
        // upload, but their bots are still created.
        QCOMPARE(fake().requestsTo("/v1/bots/upload_avatar").size(), 1);
        QCOMPARE(fake().requestsTo("/v1/bots/create").size(), 3);
        // The listing was fetched before these bots existed at the service, so the delete pass
        // could take them for bots no longer listed.
        QVERIFY(fake().requestsTo("/v1/bots/delete").isEmpty());
        QVERIFY(fake().requestsTo("/v1/bots/update").isEmpty());
        const QJsonArray atService = fake().bots();
        QStringList avatars;
        for (const QJsonValue &bot : atService)
            avatars.append(bot["name"].toString() + "=" + bot["avatar"].toString());
        QVERIFY2(avatars.contains("Missing=Cover-letter-avatar") &&
                     avatars.contains("Outside=Cover-letter-avatar"),
                 qPrintable(avatars.join(", ")));

        std::unique_ptr<ManagedObjectContext> context;
        AIDataChatPeople *painted = fresh(store, withFile->objectID(), context);
        QVERIFY(painted && painted->saved() && !painted->botId().isEmpty());
        QCOMPARE(painted->avatar()->kind(), AvatarObj::Kind::url);
        QVERIFY(painted->id() != oldId);
        // Read from the context already open: another fresh() call would replace it and leave
        // painted dangling.
        QCOMPARE(context->object<AIDataChatGroup>(group->objectID())->defaultRobotId(), painted->id());
        QVERIFY(!context->object<AIDataChatPeople>(addedId)->saved());
        QVERIFY(store.events.contains(
            "Network_sync_error {error: refused, from: upload local robot, type: add system robot}"));
    }

    // An update that hangs past its wait: the pass ends, the sync reports without error, and the late reply
    // changes nothing.
    void hangingUpdate()
    {
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Edited"));
        bot->setSaved(true);
        bot->setBotId(QStringLiteral("30"));
        // The local time, 1700000000, is later than the served 1600000000, so this bot is sent as
        // an update. The late reply carries 1800000000 and would win if it were merged.
        bot->setModifyTime(1700000000);
        bot->setAbstract(QStringLiteral("old"));
        store.view()->saveData();
        fake().setBots({BotStoreFixture::record(30, 0, "Served", 1600000000)});
        fake().addScenario({{"path", "/v1/bots/update"},
                            {"delay_ms", 800},
                            {"code", 0},
                            {"data", BotStoreFixture::record(30, 0, "Late", 1800000000)}});
        BotSync::Waits waits;
        // The wait ends after 200 ms and the reply comes after 800, so the report is out well
        // before it. The other waits keep their defaults.
        waits.update = std::chrono::milliseconds(200);
        // Created here and not through sync(), whose object would be gone before the late reply
        // arrives.
        BotSync sync(store.controller, {});
        sync.setWaits(waits);
        const auto run = start(sync, store);
        QTRY_COMPARE(run->calls, 1);
        QVERIFY(!run->error);
        QVERIFY(logged("group result timeout"));
        // Waiting for this line matters: a store check made before the reply came in would pass
        // without proving anything.
        QTRY_VERIFY(logged("late reply dropped"));
        store.controller.drainBackgroundTasks();
        std::unique_ptr<ManagedObjectContext> context;
        QCOMPARE(fresh(store, bot->objectID(), context)->modifyTime(), 1700000000.0);
    }

    void busy()
    {
        BotStoreFixture store;
        // The delay keeps the first run in flight while the second starts, and the empty listing
        // then lets it end without error.
        fake().addScenario(
            {{"path", "/v1/bots/list"}, {"delay_ms", 300}, {"code", 0}, {"data", page(0, {})}});
        BotSync sync(store.controller, {});
        const auto first = start(sync, store);
        const auto second = start(sync, store);
        // Checked without an event loop: the second run is refused inside startSync(), and the
        // first goes on undisturbed.
        QCOMPARE(second->calls, 1);
        QCOMPARE(second->error->domain, QStringLiteral("busy"));
        QTRY_COMPARE(first->calls, 1);
        QVERIFY(!first->error);
        store.controller.drainBackgroundTasks();
    }

    // Last: the fake goes away, so its port refuses; the run ends with that error and sends nothing more.
    void refusedConnection()
    {
        BotStoreFixture store;
        // If a failed listing were taken for an empty one, the delete pass would remove this saved
        // bot.
        AIDataChatPeople *mine = store.bot(QStringLiteral("Saved here"));
        mine->setSaved(true);
        mine->setBotId(QStringLiteral("900"));
        store.view()->saveData();
        // From here on fake() and paths() must not be used, so the rest is judged by the report
        // and the store.
        m_fakeProcess.reset();
        const auto run = sync(store);
        QCOMPARE(run->calls, 1);
        QVERIFY(run->error && !run->error->domain.isEmpty());
        auto context = store.controller.newBackgroundContext();
        QCOMPARE(store.storedBots(*context).size(), 1);
        // The bot must also not be marked as removed; counting stored bots alone would not show
        // that.
        QVERIFY(!store.storedBots(*context).first()->removed());
    }
};

// Slots run in the order they are declared, which is what keeps refusedConnection() at the end.
QTEST_MAIN(tst_BotSync)
#include "tst_BotSync.moc"
