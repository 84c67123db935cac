/*
 * Drives the bot request builders and senders against a fake service and checks both ends: the
 * request the fake recorded and the record or error handed to the completion. One fake serves the
 * whole class; init() clears what it recorded before each test function or data row, so checks for
 * "no requests" count from zero. Refusals made on the device are checked straight after the call,
 * while answers from the service are waited for with the event loop running. The slots run in
 * declaration order, and the last one destroys the fake.
 */
#include "BotStoreFixture.h"
#include "Core/Bots/BotRequests.h"
#include "Service/Pipeline/ResultModal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using Robot = AINetwork::SystemRobots::Robot;

// The bot requests as the fake service receives them, and what their completions get.
class tst_BotRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceProcess> m_fake;

    // The fake keeps a body as text, so it is parsed a second time here. With no request to the
    // path the result is an empty object, and a comparison then fails instead of last() reading an
    // empty list.
    QJsonObject lastBody(const QString &path)
    {
        const QList<QJsonObject> seen = m_fake->requestsTo(path);
        return seen.isEmpty() ? QJsonObject()
                              : QJsonDocument::fromJson(seen.last()["body"].toString().toUtf8()).object();
    }

    // The flag is separate from the two optionals because a completion may deliver neither: a
    // reply with code 0 and no data leaves both empty.
    struct RobotOutcome
    {
        bool done = false;
        std::optional<Robot> record;
        std::optional<ServiceError> error;
    };

    // The completion holds its own share of the outcome, so a reply that arrives after the test
    // has returned still writes to live memory. When the request is refused on the device, done is
    // already true on return.
    std::shared_ptr<RobotOutcome> send(const AIDataChatPeople &bot, const BotRequests::Builder &builder)
    {
        auto outcome = std::make_shared<RobotOutcome>();
        BotRequests::sendRobotRequest(
            bot, builder, nullptr,
            [outcome](const std::optional<Robot> &record, const std::optional<ServiceError> &error) {
                *outcome = {true, record, error};
            });
        return outcome;
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip every test function, so none of them runs without a
    // fake.
    void initTestCase()
    {
        m_fake = std::make_unique<FakeServiceProcess>();
        QVERIFY(m_fake->start());
        ServiceTestSupport::useFakeService(*m_fake);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake->reset();
    }

    // Which bot goes out under which numbers; a bot that cannot be named sends nothing.
    void bodies_data()
    {
        QTest::addColumn<QString>("localId");
        QTest::addColumn<QString>("botId");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("update");
        QTest::addColumn<qint64>("sentBotId"); // -1: nothing sent
        QTest::addColumn<qint64>("sentLocalId");
        // The create rows carry 0 as the bot number only because a negative value would mean
        // "nothing sent"; bodies() does not compare it for a create.
        QTest::newRow("create 1003") << "1003"
                                     << "" << false << false << qint64(0) << qint64(1003);
        // An empty local id does not stop a create: it goes out as 0.
        QTest::newRow("create without number") << ""
                                               << "" << false << false << qint64(0) << qint64(0);
        QTest::newRow("saved 12") << ""
                                  << "12" << true << true << qint64(12) << qint64(0);
        // Until a bot is saved, its service number does not count: 77 goes out as 0 and the local
        // number 1003 names the bot. The fake finds its record because the seed for 77 carries
        // 1003 too.
        QTest::newRow("unsaved 1003 with 77") << "1003"
                                              << "77" << false << true << qint64(0) << qint64(1003);
        // Being a number is not enough: -5 is refused in the same way as a missing id.
        QTest::newRow("saved -5") << ""
                                  << "-5" << true << true << qint64(-1) << qint64(0);
        // The 12 is no help here, since an unsaved bot is named by its local number and this one
        // has none.
        QTest::newRow("unsaved without number") << ""
                                                << "12" << false << true << qint64(-1) << qint64(0);
    }

    void bodies()
    {
        QFETCH(QString, localId);
        QFETCH(QString, botId);
        QFETCH(bool, saved);
        QFETCH(bool, update);
        QFETCH(qint64, sentBotId);
        QFETCH(qint64, sentLocalId);
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Chef"));
        bot->setLocalId(localId);
        if (!botId.isEmpty())
            bot->setBotId(botId);
        bot->setSaved(saved);
        bot->setSignature(QStringLiteral("cooks"));
        bot->setAvatar(AvatarObj::name(QStringLiteral("Cover-letter-avatar")));
        if (update) // seeded so that the fake finds what the request names
            m_fake->setBots(
                {BotStoreFixture::record(12, 0, "Old", 1), BotStoreFixture::record(77, 1003, "Old", 1)});
        const auto outcome =
            send(*bot, update ? &BotRequests::updateRobotRequest : &BotRequests::createRobotRequest);
        const QString path = update ? QStringLiteral("/v1/bots/update") : QStringLiteral("/v1/bots/create");
        // No event loop runs between send() and these checks, so they pass only if the completion
        // was called inside the send. Comparing the whole event list also proves that the failure
        // was reported exactly once.
        if (sentBotId < 0) {
            QVERIFY(outcome->done); // at once, without a request
            QVERIFY(outcome->error && !outcome->record);
            QVERIFY(m_fake->requests().isEmpty());
            QCOMPARE(store.events,
                     QStringList{"DiscoverBots_sync_error {error: Both localId and botid are nil}"});
            return;
        }
        QTRY_VERIFY(outcome->done);
        QVERIFY2(!outcome->error, qPrintable(outcome->error ? outcome->error->domain : QString()));
        // The seeded records are called "Old", so for an update this name shows that the
        // completion got the changed record and not the seed.
        QCOMPARE(outcome->record->name, QStringLiteral("Chef"));
        const QJsonObject body = lastBody(path);
        QCOMPARE(body["local_id"].toInteger(), sentLocalId);
        QCOMPARE(body["name"].toString(), QStringLiteral("Chef"));
        // Compared as a JSON value because toString() also gives "" for a missing key, which would
        // hide a body without the prompt.
        QCOMPARE(body["prompt"], QJsonValue(QString())); // absent, sent as ""
        QCOMPARE(body["signature"].toString(), QStringLiteral("cooks"));
        QCOMPARE(body["avatar"].toString(), QStringLiteral("Cover-letter-avatar"));
        if (update) {
            // Five fields are shared with create: local_id, name, prompt, signature and avatar. An
            // update adds bot_id and language, which makes 7. The count catches extra fields, and
            // also a missing bot_id, which would otherwise read as the 0 some rows expect.
            QCOMPARE(body.keys().size(), 7);
            QCOMPARE(body["bot_id"].toInteger(), sentBotId);
            QVERIFY(!body["language"].toString().isEmpty());
        } else {
            QCOMPARE(body.keys().size(), 5);
        }
    }

    // No request carries a file of ours: such an avatar is uploaded first.
    void fileAvatarIsRefused()
    {
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Chef"));
        bot->setAvatar(AvatarObj::filePath(QStringLiteral("me.png")));
        // Saved with a valid number, the bot would pass the update's check for ids, so the file
        // avatar is what remains to cause the refusal.
        bot->setBotId(QStringLiteral("12"));
        bot->setSaved(true);
        for (const BotRequests::Builder &builder : {BotRequests::Builder(&BotRequests::createRobotRequest),
                                                    BotRequests::Builder(&BotRequests::updateRobotRequest)}) {
            const auto outcome = send(*bot, builder);
            QVERIFY(outcome->done && outcome->error);
        }
        QVERIFY(m_fake->requests().isEmpty());
    }

    void replies_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("code"); // -1: no error
        // An empty domain means that the text is not compared.
        QTest::addColumn<QString>("domain");
        // Success without data is no error, yet there is no record either; callers must be ready
        // for both being empty.
        QTest::newRow("code 0 without data")
            << QJsonObject{{"code", 0}, {"msg", "ok"}} << false << -1 << QString();
        QTest::newRow("code 7") << QJsonObject{{"code", 7}, {"msg", "x"}} << false << 7 << "x";
        // An HTTP failure reaches the completion as an error whose code is 0, so a code of 0 alone
        // does not tell success from failure.
        QTest::newRow("http 500") << QJsonObject{{"status", 500}, {"body", "oops"}} << false << 0
                                  << QString();
        QTest::newRow("code 0 with data")
            << QJsonObject{{"code", 0}, {"data", BotStoreFixture::record(9, 0, "N", 5)}} << true << -1
            << QString();
    }

    void replies()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, record);
        QFETCH(int, code);
        QFETCH(QString, domain);
        BotStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Chef"));
        // The rows leave the path out; without it here the scripted reply would not be tied to the
        // create request.
        scenario.insert("path", "/v1/bots/create");
        m_fake->addScenario(scenario);
        const auto outcome = send(*bot, &BotRequests::createRobotRequest);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->record.has_value(), record);
        // The test is >= 0 and not > 0 because the HTTP 500 row expects an error with code 0.
        QCOMPARE(outcome->error.has_value(), code >= 0);
        if (outcome->error) {
            QCOMPARE(outcome->error->code, code);
            if (!domain.isEmpty())
                QCOMPARE(outcome->error->domain, domain);
        }
    }

    // An id that does not parse as a number is refused on the device, while any that does, even
    // "0", is left to the service to judge.
    void deletes()
    {
        QList<std::optional<ServiceError>> outcomes;
        auto keep = [&outcomes](const std::optional<ServiceError> &error) { outcomes.append(error); };
        BotRequests::deleteRobot(QStringLiteral("abc"), nullptr, keep);
        BotRequests::deleteRobot(QString(), nullptr, keep);
        // Both refusals must be in the list before any event loop runs, which shows that the
        // completion is called within deleteRobot().
        QCOMPARE(outcomes.size(), 2); // at once
        for (const auto &error : outcomes)
            QCOMPARE(*error, (ServiceError{"Invalid bot id", -200}));
        QVERIFY(m_fake->requests().isEmpty());

        m_fake->setBots({BotStoreFixture::record(12, 0, "A", 1)});
        BotRequests::deleteRobot(QStringLiteral("12"), nullptr, keep);
        QTRY_COMPARE(outcomes.size(), 3);
        // Success is reported as an empty error, so the list grows by one empty entry.
        QVERIFY(!outcomes.last());
        QCOMPARE(lastBody("/v1/bots/delete"), (QJsonObject{{"bot_id", 12}}));
        QVERIFY(m_fake->bots().isEmpty());
        BotRequests::deleteRobot(QStringLiteral("0"), nullptr, keep);
        QTRY_COMPARE(outcomes.size(), 4);
        QCOMPARE(outcomes.last()->code, 1000); // the fake knows no bot 0
        QCOMPARE(lastBody("/v1/bots/delete"), (QJsonObject{{"bot_id", 0}}));
    }

    // The language and page come from the arguments and the rest is fixed by the builder. Numbers
    // appear as text because they travel in the query string. The whole object is compared, so an
    // added or dropped parameter fails the test.
    void listQuery()
    {
        QVERIFY(ServiceTestSupport::send(BotRequests::robotListRequest(QStringLiteral("fr"), 3)));
        const QJsonObject query = m_fake->requestsTo("/v1/bots/list").last()["query"].toObject();
        QCOMPARE(query, (QJsonObject{{"from", "Kestrune_Mac"},
                                     {"language", "fr"},
                                     {"page_size", "50"},
                                     {"page", "3"},
                                     {"client_version", "2.3.4"}}));
    }

    void avatarUpload()
    {
        // A PNG signature and 100 filler bytes, 108 in all. It is no picture that could be
        // decoded; the upload passes because the start of the data looks like PNG.
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x');
        std::optional<QString> address;
        std::optional<ServiceError> failure;
        bool done = false;
        // The lambda writes to locals by reference and overwrites them on each call. Each upload
        // must therefore finish before the next starts, and done must be set back to false first,
        // or the wait would end at once on the previous result.
        auto keep = [&](const std::optional<QString> &text, const std::optional<ServiceError> &error) {
            address = text;
            failure = error;
            done = true;
        };
        BotRequests::uploadAvatar(png, nullptr, keep);
        QTRY_VERIFY(done);
        QVERIFY(!failure);
        QVERIFY(address && address->startsWith(m_fake->baseUrl().toString()) && address->endsWith(".png"));
        const QJsonObject sent = m_fake->requestsTo("/v1/bots/upload_avatar").last();
        const QString body = sent["body"].toString();
        // One header means one part: the form carries the image and no other field.
        QCOMPARE(body.count(QStringLiteral("Content-Disposition")), 1);
        // The file name is made of digits and dots before the extension; 1700000000.25.png would
        // match.
        QVERIFY(body.contains(QRegularExpression(R"(name="avatar"; filename="[0-9.]+\.png")")));

        // A bad image is the service's refusal; an empty one is never sent.
        done = false;
        BotRequests::uploadAvatar(QByteArray("GIF89a"), nullptr, keep);
        QTRY_VERIFY(done);
        QVERIFY(failure && !address);
        done = false;
        BotRequests::uploadAvatar(QByteArray(), nullptr, keep);
        // A plain check without waiting, since the refusal of empty data comes before the call
        // returns.
        QVERIFY(done && failure);
        // A success reply without data yields neither an address nor a failure, as with the create
        // replies.
        m_fake->addScenario({{"path", "/v1/bots/upload_avatar"}, {"code", 0}});
        done = false;
        BotRequests::uploadAvatar(png, nullptr, keep);
        QTRY_VERIFY(done);
        QVERIFY(!failure && !address);
    }

    // A directory bot added by its id: the service's record, or the service's refusal.
    void addsDirectoryBot()
    {
        QList<RobotOutcome> outcomes;
        auto keep = [&outcomes](const std::optional<Robot> &record,
                                const std::optional<ServiceError> &error) {
            outcomes.append({true, record, error});
        };
        BotRequests::addRobot(QStringLiteral("4002"), nullptr, keep);
        QTRY_COMPARE(outcomes.size(), 1);
        QVERIFY(!outcomes[0].error);
        QCOMPARE(outcomes[0].record->botId, 4002);
        QCOMPARE(outcomes[0].record->name, QStringLiteral("Poet"));
        QCOMPARE(lastBody("/v1/bots/add"), (QJsonObject{{"bot_id", 4002}}));

        // Unlike deleteRobot(), this does not refuse a bad id on the device: "abc" goes out as a
        // JSON null and the error with code 1000 comes from the service.
        BotRequests::addRobot(QStringLiteral("abc"), nullptr, keep);
        QTRY_COMPARE(outcomes.size(), 2);
        QVERIFY(!outcomes[1].record);
        QCOMPARE(outcomes[1].error->code, 1000);
        QCOMPARE(lastBody("/v1/bots/add"), (QJsonObject{{"bot_id", QJsonValue::Null}}));
    }

    // Last: the fake goes away, so its port refuses.
    void refusedConnection()
    {
        // init() uses this pointer unchecked, so no slot may be declared after this one.
        m_fake.reset();
        std::optional<ServiceError> failure;
        bool done = false;
        BotRequests::deleteRobot(QStringLiteral("5"), nullptr, [&](const std::optional<ServiceError> &error) {
            failure = error;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(failure && !failure->domain.isEmpty());
    }
};

// The class is declared in a source file, so the moc output has to be included below it for
// Q_OBJECT to link.
QTEST_MAIN(tst_BotRequests)
#include "tst_BotRequests.moc"
