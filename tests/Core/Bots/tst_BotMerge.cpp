/*
 * Checks how service records become stored bots, first one at a time through ServiceRobotRecord,
 * then as a page through BotMerge on a real store. merge() hands over the page and waits for the
 * store's background tasks, and the results are mostly read in a fresh background context, which
 * shows what was saved. Deletions at the fake service finish later than the merge, so the tests
 * wait for them separately.
 */
#include "BotStoreFixture.h"
#include "Core/Bots/BotMerge.h"
#include "Core/Bots/ServiceRobotRecord.h"
#include "Store/Entities/AIDataChatMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTest>
#include <QTranslator>

using Robot = AINetwork::SystemRobots::Robot;

namespace {
// The record has to be one Robot::fromJson accepts, since its result is dereferenced directly.
Robot robot(const QJsonObject &json)
{
    return *Robot::fromJson(json);
}

// The program's string table with one entry.
class OneEntryTranslator : public QTranslator
{
public:
    // A translator with no file loaded counts as empty, and installTranslator would then return
    // false.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that there is no translation here, so the lookup goes on and ends
        // with the source text.
        return qstrcmp(context, "Localizable") == 0 && qstrcmp(source, "Koch") == 0 ? QStringLiteral("Chef")
                                                                                    : QString();
    }
};
} // namespace

// A bot made from a service record, and one page of the service's list merged into a real store, with the
// deletions it asks of the fake service.
class tst_BotMerge : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // Runs the merge as the sync does and waits for its outcome.
    BotMerge::Outcome merge(BotStoreFixture &store, const QList<QJsonObject> &records)
    {
        QList<Robot> page;
        for (const QJsonObject &record : records)
            page.append(robot(record));
        // The outcome may be delivered on a background thread, so it is written and read under the
        // same lock.
        QMutex mutex;
        std::optional<BotMerge::Outcome> outcome;
        BotMerge::mergeServiceRobots(store.controller, store.user->objectID(), page,
                                     [&](const BotMerge::Outcome &result) {
                                         QMutexLocker lock(&mutex);
                                         outcome = result;
                                     });
        // The callback refers to locals of this function, so the tasks have to end before it
        // returns.
        store.controller.drainBackgroundTasks();
        QMutexLocker lock(&mutex);
        // If no outcome came, an empty one is returned, and a test sees empty lists where it
        // expects ids.
        return outcome.value_or(BotMerge::Outcome{});
    }

    static AIDataChatPeople *storedWithBotId(ManagedObjectContext &context, const QString &botId)
    {
        const auto found = context.fetch<AIDataChatPeople>(Predicate::eq(QStringLiteral("botId"), botId));
        return found.size() == 1 ? found.first() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void createFromServiceByLocalId_data()
    {
        QTest::addColumn<qint64>("localId");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("saved");
        QTest::newRow("1005") << qint64(1005) << "gpt-3.5" << true << true;
        QTest::newRow("1001") << qint64(1001) << "gpt-4" << true << false;
        QTest::newRow("0") << qint64(0) << "gpt-3.5" << false << false;
    }

    // The local number decides three fields: 1001 gives gpt-4 and a bot not marked as saved, 0
    // gives a bot that is neither added nor saved, and 1005 gives gpt-3.5 with both marks. The
    // fields compared after these are the same in each row.
    void createFromServiceByLocalId()
    {
        QFETCH(qint64, localId);
        QFETCH(QString, model);
        QFETCH(bool, add);
        QFETCH(bool, saved);
        BotStoreFixture store;
        AIDataChatPeople *bot = ServiceRobotRecord::createFromService(
            store.view(), robot(BotStoreFixture::record(9, localId, "N", 5)));
        QCOMPARE(bot->localId(), QString::number(localId));
        QCOMPARE(bot->botId(), QStringLiteral("9"));
        QCOMPARE(bot->chatModel(), model);
        QCOMPARE(bot->add(), add);
        QCOMPARE(bot->saved(), saved);
        QVERIFY(!bot->canbeDeleted());
        // The record's update_time of 5 is not taken over here, so a bot just made has no modify
        // time.
        QCOMPARE(bot->modifyTime(), 0.0);
        QCOMPARE(bot->recentChatTime(), 0.0);
        QVERIFY(bot->creationTime() > 0);
        QCOMPARE(bot->creatorNum(), 7);
    }

    void avatars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("payload");
        const int name = int(AvatarObj::Kind::name);
        const int url = int(AvatarObj::Kind::url);
        QTest::newRow("https") << "https://a.example/x.png" << url << "https://a.example/x.png";
        // The scheme is matched with its case, so this is not an address, and its slashes keep it
        // from being an image name; the default image is left.
        QTest::newRow("capital scheme") << "HTTPS://a.example/x.png" << name << "Cover-letter-avatar";
        QTest::newRow("unparsable") << "https://a b%zz" << name << "Cover-letter-avatar";
        // The scheme alone is not enough: without a host the default image is used.
        QTest::newRow("no host") << "https://" << name << "Cover-letter-avatar";
        // Empty text stays an empty name and does not turn into the default image.
        QTest::newRow("empty") << "" << name << "";
        QTest::newRow("parent") << "../x" << name << "Cover-letter-avatar";
        QTest::newRow("path") << "a/b" << name << "Cover-letter-avatar";
        QTest::newRow("image name") << "logo_98_88" << name << "logo_98_88";
    }

    // An image name is looked up only among our images, never as a path; an address has a host.
    void avatars()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, payload);
        const AvatarObj avatar = ServiceRobotRecord::avatarFor(text);
        QCOMPARE(int(avatar.kind()), kind);
        QCOMPARE(avatar.payload(), payload);
    }

    // As a gender, 0 is none, 1 men and 2 women, while 7 and 8 fall back to men. As a bot type, 2
    // is chatAIBot and 7 gpt3Bot, while 0, 1 and 8 give rolePlayBot. The value 2 tells the two
    // mappings apart, as neither result could come from the fallback.
    void genderAndType_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("type");
        QTest::newRow("0") << qint64(0) << int(GenderObj::Gender::none)
                           << int(PeopleObj::ChatbotType::rolePlayBot);
        QTest::newRow("1") << qint64(1) << int(GenderObj::Gender::men)
                           << int(PeopleObj::ChatbotType::rolePlayBot);
        QTest::newRow("2") << qint64(2) << int(GenderObj::Gender::women)
                           << int(PeopleObj::ChatbotType::chatAIBot);
        QTest::newRow("7") << qint64(7) << int(GenderObj::Gender::men)
                           << int(PeopleObj::ChatbotType::gpt3Bot);
        QTest::newRow("8") << qint64(8) << int(GenderObj::Gender::men)
                           << int(PeopleObj::ChatbotType::rolePlayBot);
    }

    // The same raw number as gender and as bot type.
    void genderAndType()
    {
        QFETCH(qint64, raw);
        QFETCH(int, gender);
        QFETCH(int, type);
        BotStoreFixture store;
        QJsonObject record = BotStoreFixture::record(9, 0, "N", 5);
        record["gender"] = raw;
        record["bot_type"] = raw;
        AIDataChatPeople *bot = ServiceRobotRecord::createFromService(store.view(), robot(record));
        QCOMPARE(int(bot->gender()->gender()), gender);
        QCOMPARE(int(bot->peopleType()->chatbotType()), type);
    }

    void translatedNameFeedsIndexAndDigest()
    {
        OneEntryTranslator translator;
        QCoreApplication::installTranslator(&translator);
        BotStoreFixture store;
        AIDataChatPeople *bot = ServiceRobotRecord::createFromService(
            store.view(), robot(BotStoreFixture::record(9, 0, "Koch", 5)));
        // The translator is gone before the checks, so the name must have been translated while
        // the bot was made and not when it is read.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(bot->name(), QStringLiteral("Chef"));
        QCOMPARE(bot->latinIndexedName(), QStringLiteral("CHEF"));
        // The digest runs over the translated name "Chef", the signature "s Koch" and the prompt
        // "p Koch", joined without separators. The name goes in as translated, so the same record
        // gives another digest under another string table.
        QCOMPARE(bot->abstract(), Store::md5(QStringLiteral("Chefs Kochp Koch")));
    }

    // Which records make bots: bot_id 0 never, the later of two equal ids, 1000 never.
    void recordsThatMakeBots()
    {
        BotStoreFixture store;
        const BotMerge::Outcome outcome = merge(store, {BotStoreFixture::record(0, 0, "Zero", 5),
                                                        BotStoreFixture::record(20, 0, "First", 5),
                                                        BotStoreFixture::record(20, 0, "Later", 6),
                                                        BotStoreFixture::record(21, 1000, "Old default", 5)});
        // The id 0 is left out altogether and 20 is listed once for its two records. The id 21
        // still counts as present at the service, although its local number 1000 keeps it from
        // becoming a bot.
        QCOMPARE(outcome.serviceIds, (QStringList{"20", "21"}));
        auto context = store.controller.newBackgroundContext();
        const auto bots = store.storedBots(*context);
        QCOMPARE(bots.size(), 1);
        QCOMPARE(bots.first()->name(), QStringLiteral("Later"));
        QVERIFY(bots.first()->saved());
        // Two records with the same bot id are one bot at the service, so the earlier one is
        // replaced within the page and nothing is to be deleted.
        QVERIFY(outcome.repeatedIds.isEmpty());
    }

    // A stored bot changed here 60 s or more after the service's copy keeps its content.
    void localChangeAge_data()
    {
        QTest::addColumn<double>("localAfter");
        QTest::addColumn<bool>("sameDigest");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("needsUpdate");
        QTest::addColumn<double>("modifyTime");
        // Has to equal t in localChangeAge, which uses it as the record's update time and adds
        // localAfter to it.
        const double t = 1700000000;
        // At 59.9 s the service's content and its update time replace the local ones. At 60.0 s
        // the local ones stay and the bot is put on the list of those to update at the service.
        QTest::newRow("59 s") << 59.9 << false << "Service" << false << t;
        QTest::newRow("60 s") << 60.0 << false << "Local" << true << t + 60;
        // An equal digest stands for equal content, so there is nothing to send and only the
        // service's time is taken. The name stays "Local" because the digests are compared, not
        // the names.
        QTest::newRow("60 s, same digest") << 60.0 << true << "Local" << false << t;
    }

    void localChangeAge()
    {
        QFETCH(double, localAfter);
        QFETCH(bool, sameDigest);
        QFETCH(QString, name);
        QFETCH(bool, needsUpdate);
        QFETCH(double, modifyTime);
        const qint64 t = 1700000000;
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Local"));
        bot->setBotId(QStringLiteral("30"));
        bot->setSaved(true);
        bot->setModifyTime(double(t) + localAfter);
        const QJsonObject record = BotStoreFixture::record(30, 0, "Service", t);
        // The digest is set by hand to choose the case; it need not match the bot's actual name.
        bot->setAbstract(sameDigest ? ServiceRobotRecord::digest(robot(record)) : QStringLiteral("old"));
        // The merge works in a context of its own and finds only what has been saved.
        store.view()->saveData();
        const BotMerge::Outcome outcome = merge(store, {record});
        QCOMPARE(outcome.needUpdate, needsUpdate ? QList<ObjectId>{bot->objectID()} : QList<ObjectId>{});
        auto context = store.controller.newBackgroundContext();
        const auto bots = store.storedBots(*context);
        QCOMPARE(bots.size(), 1);
        QCOMPARE(bots.first()->name(), name);
        QCOMPARE(bots.first()->modifyTime(), modifyTime);
    }

    // A bot made here that the service lists under its local number: it takes the ids and a new id, keeps its
    // content, and what named it names it still. A second record of that number is deleted at the service.
    void localIdMatch()
    {
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Mine"));
        bot->setLocalId(QStringLiteral("1004"));
        auto *group = store.view()->insert<AIDataChatGroup>();
        group->setId(Store::newUuid());
        store.user->addContactsObject(group);
        group->addPeopleObject(bot);
        // The group's default robot and the last chat both refer to the bot by its id. The merge
        // gives the bot a new id, so both have to be changed along with it or they would name a
        // bot that no longer exists.
        group->setDefaultRobotId(bot->id());
        store.lastChat = bot->id();
        store.view()->saveData();
        // Copied before the merge, since the bot's id is about to change.
        const QString oldId = bot->id();
        // The fake service holds the same two records as the page, so a deletion there shows as
        // one bot fewer at the end.
        m_fake.setBots(
            {BotStoreFixture::record(40, 1004, "Theirs", 5), BotStoreFixture::record(41, 1004, "Twin", 5)});
        const BotMerge::Outcome outcome = merge(store, {BotStoreFixture::record(40, 1004, "Theirs", 5),
                                                        BotStoreFixture::record(41, 1004, "Twin", 5)});
        // Record 40 has already been matched to the only bot with local number 1004, which leaves
        // 41 as the surplus one.
        QCOMPARE(outcome.repeatedIds, QStringList{"41"});
        auto context = store.controller.newBackgroundContext();
        const auto bots = store.storedBots(*context);
        QCOMPARE(bots.size(), 1);
        AIDataChatPeople *stored = bots.first();
        QCOMPARE(stored->name(), QStringLiteral("Mine"));
        QCOMPARE(stored->botId(), QStringLiteral("40"));
        QVERIFY(stored->saved());
        // A UUID written without braces has 36 characters: 32 digits and 4 hyphens.
        QVERIFY(stored->id() != oldId && stored->id().size() == 36);
        QCOMPARE(context->object<AIDataChatGroup>(group->objectID())->defaultRobotId(), stored->id());
        QCOMPARE(store.lastChat, stored->id());
        // The deletion is sent apart from the merge and may arrive after merge() has returned,
        // hence the waiting check.
        QTRY_COMPARE(m_fake.requestsTo("/v1/bots/delete").size(), 1);
        QCOMPARE(
            QJsonDocument::fromJson(m_fake.requestsTo("/v1/bots/delete").first()["body"].toString().toUtf8())
                .object(),
            (QJsonObject{{"bot_id", 41}}));
        QTRY_COMPARE(m_fake.bots().size(), 1);
    }

    // A bot the user deleted here while the service kept it: not made again; deleted at the service, and then
    // the removed record leaves the store with its conversations. A refusal keeps it for the next merge.
    void removedBotIsFinished()
    {
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Gone"));
        bot->setBotId(QStringLiteral("50"));
        bot->setSaved(true);
        bot->setRemoved(true);
        auto *session = store.view()->insert<AIDataChatSession>();
        session->setId(Store::newUuid());
        bot->addSessionsObject(session);
        store.view()->saveData();
        // Kept so that the conversation can be looked up by id after its bot has gone.
        const ObjectId sessionId = session->objectID();
        // Refuses one deletion only, so the first merge meets the refusal and the second gets
        // through.
        m_fake.addScenario({{"path", "/v1/bots/delete"}, {"code", 9}, {"msg", "busy"}, {"times", 1}});
        m_fake.setBots({BotStoreFixture::record(50, 0, "Gone", 5)});

        merge(store, {BotStoreFixture::record(50, 0, "Gone", 5)});
        QTRY_COMPARE(m_fake.requestsTo("/v1/bots/delete").size(), 1);
        // The event shows that the refusal has come back. Checking the store before that would
        // find the bot whether or not a refusal keeps it.
        QTRY_VERIFY(store.events.contains(
            "Network_sync_error {error: busy, from: sync remove repeated, type: deleteRobot}"));
        store.controller.drainBackgroundTasks();
        {
            auto context = store.controller.newBackgroundContext();
            QCOMPARE(store.storedBots(*context).size(), 1); // kept, still removed, not made again
            QVERIFY(store.storedBots(*context).first()->removed());
        }

        // The bot is still stored as removed, so the same page leads to a new deletion request and
        // not to a new bot.
        merge(store, {BotStoreFixture::record(50, 0, "Gone", 5)});
        QTRY_VERIFY(m_fake.bots().isEmpty());
        // The stored bot goes only after the service has answered, so one look could come too
        // early. Each try waits for the background tasks and reads in a new context, which holds
        // no objects from an earlier try.
        auto settled = [&] {
            store.controller.drainBackgroundTasks();
            auto context = store.controller.newBackgroundContext();
            return store.storedBots(*context).isEmpty();
        };
        QTRY_VERIFY(settled());
        auto context = store.controller.newBackgroundContext();
        // The bot's conversation has to go with it; an object left behind would belong to no bot.
        QCOMPARE(context->existingObject(sessionId), nullptr);
    }
};

QTEST_MAIN(tst_BotMerge)
#include "tst_BotMerge.moc"
