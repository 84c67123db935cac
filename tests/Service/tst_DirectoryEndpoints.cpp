/*
 * Sends the directory, invitation and feedback requests to a fake service process and checks the
 * path, query, headers and body it recorded, then checks how replies decode. Request tests follow
 * one path: a builder such as findBots makes the request, ServiceTestSupport::send runs it, and
 * lastRequestTo fetches what arrived. The decoding tests skip the network and hand built bytes
 * straight to fromJson. One fake process is shared by the whole class, so it is started once
 * before the tests, and init resets it together with the client before each test function and data
 * row.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Service/AppFeedback.h"
#include "Service/AppInviteConfig.h"
#include "Service/BotEndpoints.h"
#include "Service/InviteEndpoints.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/SystemRobots.h"
#include "ServiceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace AINetwork;

// The bot directory, invitation and feedback requests as the fake service receives them, and their replies'
// decoding.
class tst_DirectoryEndpoints : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // Several tests send to one path more than once, so the newest request counts. With nothing
    // recorded it returns an empty object, and the comparison that follows fails on a missing
    // field instead of last() running on an empty list.
    QJsonObject lastRequestTo(const QString &path)
    {
        const QList<QJsonObject> seen = m_fake.requestsTo(path);
        return seen.isEmpty() ? QJsonObject() : seen.last();
    }

    // Comparing sets ignores key order yet stays exact: an extra key fails the test just as a
    // missing one does.
    static QSet<QString> keysOf(const QJsonObject &object)
    {
        const QStringList keys = object.keys();
        return QSet<QString>(keys.cbegin(), keys.cend());
    }

    // A complete record. The decoding rows take a fresh copy and remove or retype a single field,
    // so a failure points to that field. botRecordRoundTrips also compares toJson with this
    // object, so a key added or dropped here must match what Robot writes. Both times need more
    // than 32 bits, which exposes a narrowing conversion.
    static QJsonObject bot()
    {
        return {{"bot_id", 4001},
                {"local_id", 1},
                {"creator", 0},
                {"name", "Chef"},
                {"prompt", "p"},
                {"gender", 0},
                {"category", "c"},
                {"avatar", ""},
                {"signature", "s"},
                {"bot_type", 1},
                {"first_command", ""},
                {"greeting", "g"},
                {"update_time", 1700000000001LL},
                {"create_time", 1690000000001LL}};
    }

    // Undefined and Null differ here: envelope(QJsonValue::Undefined) gives {"code":0,"msg":""},
    // while envelope(QJsonValue::Null) gives {"code":0,"data":null,"msg":""}. The feedback rows
    // depend on that difference.
    static QByteArray envelope(const QJsonValue &data)
    {
        QJsonObject object{{"code", 0}, {"msg", ""}};
        if (!data.isUndefined())
            object.insert("data", data);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

private Q_SLOTS:
    // When a check fails here, Qt Test runs none of the test functions, so they never send to a
    // service that did not start.
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // Qt Test calls this before each row of a data-driven test as well, so addBotBodies starts
    // anew for each text.
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void directorySearchSendsItsQuery()
    {
        QVERIFY(ServiceTestSupport::send(findBots(1)));
        const QJsonObject first = lastRequestTo("/v1/bots/find");
        const QJsonObject query = first["query"].toObject();
        // Query values arrive as text, so the page number 1 is compared as "1". The caller passes
        // the page alone; page_size and the client's own fields are filled in on the way.
        QCOMPARE(keysOf(query),
                 (QSet<QString>{"app_name", "app_version", "device_id", "language", "page", "page_size"}));
        QCOMPARE(query["page"].toString(), QStringLiteral("1"));
        QCOMPARE(query["page_size"].toString(), QStringLiteral("200"));
        QCOMPARE(query["device_id"].toString(), QStringLiteral("device-under-test"));
        QCOMPARE(query["app_version"].toString(), QStringLiteral("2.3.4"));
        QVERIFY(!query["language"].toString().isEmpty());

        // Without a page number the key has to be left out entirely, not sent empty or as 0.
        QVERIFY(ServiceTestSupport::send(findBots()));
        QVERIFY(!lastRequestTo("/v1/bots/find")["query"].toObject().contains("page"));

        // The fake's directory decodes as the picker decodes it.
        const auto reply = ServiceTestSupport::send(findBots(1));
        QVERIFY(reply && reply->ok());
        const auto decoded = ResultNoDataModal<SystemRobots::ResultModel>::fromJson(reply->value().body);
        // Each level is optional and has to be checked before the next is read: a page without a
        // List still decodes, so decoded and data alone do not make list safe to dereference.
        QVERIFY(decoded && decoded->data && decoded->data->list);
        QCOMPARE(decoded->data->list->size(), 3);
        QCOMPARE(decoded->data->list->first().botId, 4001);
    }

    // Which requests carry the token adapter's exclusion header; every one carries the common headers.
    void exclusionHeader()
    {
        // Set before the sends so that the requests below carry it; it stands for a header common
        // to the whole client.
        PublicConfigure::shared().setHeader(QStringLiteral("X-Common"), QStringLiteral("yes"));
        QVERIFY(ServiceTestSupport::send(findBots(1)));
        QVERIFY(ServiceTestSupport::send(addBot(QStringLiteral("4002"))));
        QVERIFY(ServiceTestSupport::send(createInvite(QString(), QStringLiteral("Ann"))));
        QVERIFY(ServiceTestSupport::send(inviteConfig()));
        QVERIFY(ServiceTestSupport::send(sendFeedback(AppFeedback::RequestModal::make())));
        QVERIFY(ServiceTestSupport::send(inviteList(2, 20)));
        const QStringList excluded{"/v1/bots/find", "/v1/bots/add", "/v1/invite/create", "/v1/invite/config",
                                   "/v1/app/feedback"};
        for (const QString &path : excluded) {
            // Header names are looked up in lower case because the fake records them so: X-Common
            // is found as x-common, and QJsonObject keys are case sensitive.
            const QJsonObject headers = lastRequestTo(path)["headers"].toObject();
            QCOMPARE(headers["tokenadaptercheckexcludeheader"].toString(), QStringLiteral("1"));
            QCOMPARE(headers["x-common"].toString(), QStringLiteral("yes"));
        }
        // The counter-example: the invite list goes out without the exclusion header but still
        // with the common one. Its query is also smaller than the directory's, with neither
        // device_id nor language.
        const QJsonObject list = lastRequestTo("/v1/invite/list");
        QVERIFY(!list["headers"].toObject().contains("tokenadaptercheckexcludeheader"));
        QCOMPARE(list["headers"]["x-common"].toString(), QStringLiteral("yes"));
        QCOMPARE(keysOf(list["query"].toObject()),
                 (QSet<QString>{"page", "page_size", "app_name", "app_version"}));
        QCOMPARE(list["query"]["page"].toString(), QStringLiteral("2"));
        QCOMPARE(list["query"]["page_size"].toString(), QStringLiteral("20"));
    }

    // Pairs the text given to addBot with the JSON value expected as bot_id. Text that is entirely
    // a signed 64-bit integer becomes a number; anything else becomes null, and the request is
    // still sent.
    void addBotBodies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("digits") << "1042" << QJsonValue(1042);
        QTest::newRow("minus") << "-5" << QJsonValue(-5);
        QTest::newRow("plus") << "+7" << QJsonValue(7);
        // The top of the signed 64-bit range, which a double cannot hold exactly, so the number
        // has to stay an integer from parsing to the body.
        QTest::newRow("largest") << "9223372036854775807" << QJsonValue(qint64(9223372036854775807LL));
        QTest::newRow("letters") << "abc" << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty") << "" << QJsonValue(QJsonValue::Null);
        QTest::newRow("fraction") << "1.0" << QJsonValue(QJsonValue::Null);
        // A leading space is enough to turn the number into null; the text is not trimmed first.
        QTest::newRow("spaces") << " 12" << QJsonValue(QJsonValue::Null);
        // One above the largest value: it becomes null instead of wrapping round or being clamped.
        QTest::newRow("too large") << "9223372036854775808" << QJsonValue(QJsonValue::Null);
    }

    void addBotBodies()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, sent);
        QVERIFY(ServiceTestSupport::send(addBot(text)));
        const QJsonObject body =
            QJsonDocument::fromJson(lastRequestTo("/v1/bots/add")["body"].toString().toUtf8()).object();
        // The key must be there even when its value is null. Reading an absent key would give
        // Undefined, which is not equal to Null.
        QCOMPARE(body.keys(), QStringList{"bot_id"});
        QCOMPARE(body["bot_id"], sent);
    }

    // The invitation message is JSON inside a JSON string, so it is parsed twice: first the body,
    // then the text of invitation_msg. The quote in a"b tests the escaping at both levels, since
    // text joined together unescaped would not parse back to the same name.
    void inviteMessageIsOneString()
    {
        QVERIFY(ServiceTestSupport::send(createInvite(QString(), QStringLiteral("a\"b"))));
        const QJsonObject body =
            QJsonDocument::fromJson(lastRequestTo("/v1/invite/create")["body"].toString().toUtf8()).object();
        QCOMPARE(body["type"].toString(), QStringLiteral("link"));
        QCOMPARE(body["from"].toString(), QStringLiteral("mac"));
        QVERIFY(body["invitation_msg"].isString());
        const QJsonObject message =
            QJsonDocument::fromJson(body["invitation_msg"].toString().toUtf8()).object();
        // The null first argument does not remove msg; it is sent as an empty string.
        QCOMPARE(message, (QJsonObject{{"name", "a\"b"}, {"msg", ""}}));
    }

    void feedbackRecord()
    {
        AppFeedback::RequestModal bare = AppFeedback::RequestModal::make();
        // Optional fields that were not set are left out of the record, while title is written
        // even though nothing has set it yet.
        QCOMPARE(keysOf(bare.toJson()), (QSet<QString>{"app_name", "app_version", "title"}));
        QCOMPARE(bare.toJson()["app_version"].toString(), QStringLiteral("2.3.4"));

        AppFeedback::RequestModal full = bare;
        // Assigning a null QString still counts as setting the field, so functionType is written
        // as an empty string where the bare record had no such key.
        full.functionType = QString();
        full.email = QStringLiteral("a@b.c");
        full.data = QMap<QString, QString>{{"content", "hi"}, {"images", ""}};
        full.title = QStringLiteral("User feedback");
        const QJsonObject json = full.toJson();
        QVERIFY(json.contains("functionType"));
        QCOMPARE(json["functionType"].toString(), QString());
        QCOMPARE(json["data"].toObject(), (QJsonObject{{"content", "hi"}, {"images", ""}}));
        QCOMPARE(json["email"].toString(), QStringLiteral("a@b.c"));
    }

    // The event goes out before the request, also when the request fails.
    void feedbackEventComesFirst()
    {
        m_fake.addScenario({{"path", "/v1/app/feedback"}, {"code", 1000}, {"msg", "refused"}});
        QStringList order;
        const int observer = AnalyticsSink::instance().addObserver(
            [&order](const QString &name, const std::optional<QVariantMap> &parameters) {
                // Other events may pass through the shared sink, so only this one is noted, joined
                // with its type as in "Setting_feedback_send:bug".
                if (name == QLatin1String("Setting_feedback_send"))
                    order << name + QLatin1Char(':') + parameters.value_or(QVariantMap())["type"].toString();
            });
        AppFeedback::RequestModal feedback = AppFeedback::RequestModal::make();
        feedback.functionType = QStringLiteral("bug");
        const auto request = sendFeedback(feedback);
        // Checked between building and sending: sendFeedback has already reported the event when
        // it returns the request, before send runs it.
        QCOMPARE(order, QStringList{"Setting_feedback_send:bug"});
        const auto reply = ServiceTestSupport::send(request);
        AnalyticsSink::instance().removeObserver(observer);
        QVERIFY(reply && reply->ok());
        // A refusal by the service is not a failed send. The reply is ok, and the code 1000 stays
        // in the body for the caller to read.
        QCOMPARE(QJsonDocument::fromJson(reply->value().body)["code"].toInt(), 1000);
    }

    // Even HTTP status 500 comes back as an ok reply holding the status and the body, so a caller
    // has to look at httpStatus itself and can still read the service's code, here 7.
    void inviteListHandsOverAFailedReply()
    {
        m_fake.addScenario(
            {{"path", "/v1/invite/list"}, {"status", 500}, {"json", QJsonObject{{"code", 7}}}});
        const auto reply = ServiceTestSupport::send(inviteList(1, 20));
        QVERIFY(reply && reply->ok());
        QCOMPARE(reply->value().httpStatus, 500);
        QCOMPARE(QJsonDocument::fromJson(reply->value().body).object(), (QJsonObject{{"code", 7}}));
    }

    // decodes says whether fromJson gives a result at all, hasPayload whether that result holds
    // data. A row with decodes false needs hasPayload false too, because decoding() reports a
    // payload only for a decoded reply.
    void decoding_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasPayload");
        const QJsonObject pager{{"total", 1}, {"page_size", 200}, {"page", 1}};
        QJsonObject noGreeting = bot();
        noGreeting.remove("greeting");
        QJsonObject timeAsText = bot();
        timeAsText["update_time"] = "1700000000001";
        QJsonObject idAsText = bot();
        idAsText["bot_id"] = "4001";
        QTest::newRow("page") << "bots"
                              << envelope(QJsonObject{{"pager", pager}, {"List", QJsonArray{bot()}}}) << true
                              << true;
        // The pager is required and the List is not: this row decodes, while the next one fails
        // although its List is present and empty.
        QTest::newRow("page without List")
            << "bots" << envelope(QJsonObject{{"pager", pager}}) << true << true;
        QTest::newRow("page without pager")
            << "bots" << envelope(QJsonObject{{"List", QJsonArray()}}) << false << false;
        // One incomplete bot fails the whole page; the good bot before it is not kept.
        QTest::newRow("bot without greeting")
            << "bots" << envelope(QJsonObject{{"pager", pager}, {"List", QJsonArray{bot(), noGreeting}}})
            << false << false;
        // Types are strict: a number written as text is rejected, not converted, for the time here
        // and for the id below.
        QTest::newRow("update time as text")
            << "bots" << envelope(QJsonObject{{"pager", pager}, {"List", QJsonArray{timeAsText}}}) << false
            << false;
        QTest::newRow("bot id as text")
            << "bots" << envelope(QJsonObject{{"pager", pager}, {"List", QJsonArray{idAsText}}}) << false
            << false;
        QTest::newRow("settings") << "settings"
                                  << envelope(QJsonObject{{"GPT3Dot5Count", 50}, {"GPT4Count", 5}}) << true
                                  << true;
        QTest::newRow("settings without GPT4Count")
            << "settings" << envelope(QJsonObject{{"GPT3Dot5Count", 50}}) << false << false;
        QTest::newRow("GPT4Count as text")
            << "settings" << envelope(QJsonObject{{"GPT3Dot5Count", 50}, {"GPT4Count", "5"}}) << false
            << false;
        // Written out by hand because envelope() puts in code 0. A code other than 0 is no
        // decoding error, and for this result type data may be missing.
        QTest::newRow("link with code 1, no data")
            << "link" << QByteArray(R"({"code":1,"msg":"no"})") << true << false;
        QTest::newRow("link") << "link" << envelope(QJsonObject{{"key", "k"}, {"link", "/l"}}) << true
                              << true;
        // With feedback, null data decodes to no text, but a reply lacking the data key fails.
        // That is stricter than the link row above, where the key may be absent.
        QTest::newRow("feedback data null") << "feedback" << envelope(QJsonValue::Null) << true << false;
        QTest::newRow("feedback data text") << "feedback" << envelope(QStringLiteral("ok")) << true << true;
        QTest::newRow("feedback without data")
            << "feedback" << envelope(QJsonValue::Undefined) << false << false;
    }

    void decoding()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, reply);
        QFETCH(bool, decodes);
        QFETCH(bool, hasPayload);
        bool decoded = false;
        bool payload = false;
        // The result type differs by kind, so each branch reduces its result to the same two
        // flags. The last branch takes whatever is left, so a new kind needs a branch of its own
        // before it.
        if (kind == QLatin1String("bots")) {
            const auto result = ResultNoDataModal<SystemRobots::ResultModel>::fromJson(reply);
            decoded = result.has_value();
            payload = decoded && result->data.has_value();
        } else if (kind == QLatin1String("settings")) {
            const auto result = ResultNoDataModal<AppInviteConfig::ResultModel>::fromJson(reply);
            decoded = result.has_value();
            payload = decoded && result->data.has_value();
        } else if (kind == QLatin1String("link")) {
            const auto result = ResultNoDataModal<AppInviteConfig::LinkResultModel>::fromJson(reply);
            decoded = result.has_value();
            payload = decoded && result->data.has_value();
        } else {
            const auto result = ResultModal<OptionalText>::fromJson(reply);
            decoded = result.has_value();
            // Here data itself is not optional; the text inside it is what may be missing.
            payload = decoded && result->data.text.has_value();
        }
        QCOMPARE(decoded, decodes);
        QCOMPARE(payload, hasPayload);
    }

    void botRecordRoundTrips()
    {
        const auto robot = SystemRobots::Robot::fromJson(bot());
        QVERIFY(robot);
        QCOMPARE(robot->updateTime, 1700000000001LL);
        // Compares the whole object, so empty strings such as avatar and zeros such as creator
        // must be written back, not dropped as defaults.
        QCOMPARE(robot->toJson(), bot());
    }
};

// Runs the tests with a QCoreApplication, which gives the requests an event loop without needing a
// display.
QTEST_GUILESS_MAIN(tst_DirectoryEndpoints)
#include "tst_DirectoryEndpoints.moc"
