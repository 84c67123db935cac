/*
 * Checks the JSON that the completion and upload requests produce, the decoding of the upload
 * reply, and a few calls sent to the fake service. The pure JSON tests compare whole objects, so
 * an extra key fails them as surely as a missing one. The network tests send something and then
 * check the parsed reply or ask the fake what it recorded. The expected bodies rely on the app
 * version and device id that init sets again before each test.
 */
#include "Service/CompletionEmpty.h"
#include "Service/ConversationUploadRequest.h"
#include "Service/ConversationUploadResult.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/PublicConfigure.h"
#include "Service/Stream/CompletionTextRequestModal.h"
#include "Service/Stream/MarkUserStop.h"
#include "ServiceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace AINetwork;

// The JSON forms of the completion request and of the conversation upload.
class tst_CompletionModels : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

private Q_SLOTS:
    // The fake is started first, because its address is then read from it and published for the
    // client.
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // Runs before each test and each data row. Passing false leaves the token adapter out of the
    // interceptors, so a test that needs an Authorization header sets it itself.
    void init()
    {
        m_fake.reset();
        ServiceTestSupport::resetClient(false); // app version "2.3.4"
    }

    void cleanupTestCase() { AINetwork::PublicConfigure::shared().reset(); }

    void minimalRequestSendsOnlyTheAlwaysKeys()
    {
        CompletionText::RequestModal request;
        request.prompt = QStringLiteral("hi");
        request.from = QStringLiteral("ask");
        const QJsonObject json = request.toJson();
        // Optional members that were not set must leave no key behind, neither null nor empty. The
        // prompt key is the exception: unset, it is still sent as "". The time zone is taken from
        // the same Qt call at run time, so the test holds on any machine.
        QCOMPARE(json, (QJsonObject{{"prompt", "hi"},
                                    {"stream", true},
                                    {"tz_name", QString::fromUtf8(QTimeZone::systemTimeZoneId())},
                                    {"app_name", "Kestrune_Mac"},
                                    {"app_version", "2.3.4"},
                                    {"from", "ask"},
                                    {"prompt_key", ""}}));
        // The type has a value but no key in the JSON above; it stays on the client's side.
        QCOMPARE(request.type(), QStringLiteral("chat"));
    }

    void fullRequestSendsEveryKeyButType()
    {
        CompletionText::RequestModal request;
        request.prompt = QStringLiteral("p");
        request.system = QStringLiteral("be brief");
        request.cid = QStringLiteral("c");
        request.eid = QStringLiteral("e");
        request.model = QStringLiteral("gpt-4");
        // An empty list that was set differs from no list: it must be sent as [], while an unset
        // one is left out.
        request.chatModels = QStringList();
        request.search = false;
        request.filter_search_history = true;
        request.re_answer_by_mid = QStringLiteral("m");
        request.auto_search = true;
        request.from = QStringLiteral("chat");
        request.promptKey = QStringLiteral("none");
        request.imageId = QStringLiteral("img");
        request.forceOcr = false;
        const QJsonObject json = request.toJson();
        // Seven keys are sent in any case, as the minimal request shows. The eleven optional
        // members set here (system, cid, eid, model, chat_models, search, filter_search_history,
        // re_answer_by_mid, auto_search, image_id, force_ocr) bring the count to 18. A new
        // optional member changes this number once the test sets it.
        QCOMPARE(json.size(), 18);
        QVERIFY(!json.contains(QLatin1String("type")));
        QCOMPARE(json.value("chat_models"), QJsonValue(QJsonArray()));
        // False is a value like any other: a switch that was set to false must be sent, not
        // treated as unset.
        QCOMPARE(json.value("search"), QJsonValue(false));
        QCOMPARE(json.value("force_ocr"), QJsonValue(false));
        QCOMPARE(json.value("re_answer_by_mid"), QJsonValue("m"));
        QCOMPARE(json.value("image_id"), QJsonValue("img"));
        for (const QJsonValue &value : json)
            QVERIFY(!value.isNull());
    }

    void uploadBody()
    {
        ConversationUpload::RequestModal request;
        // Without messages the array is still sent, empty, while the unset share switch is left
        // out.
        QCOMPARE(request.toJson(),
                 (QJsonObject{
                     {"app_name", "Kestrune_Mac"}, {"app_version", "2.3.4"}, {"messages", QJsonArray()}}));
        request.share = false;
        // The second message has no client id, and its key must be missing from the JSON instead
        // of being null.
        request.messages = {{QStringLiteral("q-1"), QStringLiteral("question"), QStringLiteral("user")},
                            {std::nullopt, QStringLiteral("answer"), QStringLiteral("assistant")}};
        const QJsonObject json = request.toJson();
        QCOMPARE(json.value("share"), QJsonValue(false));
        QCOMPARE(
            json.value("messages").toArray(),
            (QJsonArray{QJsonObject{{"client_message_id", "q-1"}, {"content", "question"}, {"role", "user"}},
                        QJsonObject{{"content", "answer"}, {"role", "assistant"}}}));
    }

    void uploadReply_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("decodes");
        const QJsonObject message{{"client_message_id", "q-1"},
                                  {"content", "x"},
                                  {"create_time", 1700000000},
                                  {"id", "s-1"},
                                  {"role", "user"}};
        const QJsonObject reply{{"cid", "c"}, {"messages", QJsonArray{message}}, {"share_key", "k"}};
        // The object is taken by value, so the shared message and reply stay complete for the rows
        // that follow.
        auto without = [](QJsonObject object, const char *key) {
            object.remove(QLatin1String(key));
            return object;
        };
        QTest::newRow("complete") << reply << true;
        QTest::newRow("no share_key") << without(reply, "share_key") << false;
        // The helper removes top-level keys only, so the reply is built again around the shortened
        // message.
        QTest::newRow("message without create_time")
            << QJsonObject{{"cid", "c"},
                           {"messages", QJsonArray{without(message, "create_time")}},
                           {"share_key", "k"}}
            << false;
        // The client id is required in the reply, although a request may leave it out as
        // uploadBody shows.
        QTest::newRow("message without client id")
            << QJsonObject{{"cid", "c"},
                           {"messages", QJsonArray{without(message, "client_message_id")}},
                           {"share_key", "k"}}
            << false;
    }

    void uploadReply()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, decodes);
        const QJsonObject envelope{{"code", 0}, {"data", data}, {"msg", "success"}};
        QCOMPARE(ResultModal<ConversationUpload::ResultModal>::fromJson(QJsonDocument(envelope).toJson())
                     .has_value(),
                 decodes);
    }

    void uploadToTheService()
    {
        // Both messages carry a client id, because the reply could not be decoded without one for
        // each.
        ConversationUpload::RequestModal request;
        request.share = false;
        request.messages = {{QStringLiteral("q-1"), QStringLiteral("question"), QStringLiteral("user")},
                            {QStringLiteral("a-1"), QStringLiteral("answer"), QStringLiteral("assistant")}};
        QNetworkAccessManager manager;
        // This posts with a plain manager and not through the client's request pipeline, so the
        // address and the content type are set by hand.
        QNetworkRequest post(m_fake.url(ConversationUpload::path()));
        post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply =
            manager.post(post, QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact));
        // The spy is attached before the event loop runs again, so the end of the reply cannot be
        // missed.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        const auto result = ResultModal<ConversationUpload::ResultModal>::fromJson(reply->readAll());
        reply->deleteLater();
        QVERIFY(result);
        QVERIFY(!result->data.cid.isEmpty() && !result->data.shareKey.isEmpty());
        QCOMPARE(result->data.messages.size(), 2);
        // The second message sent comes back second: the client matches its own messages by this
        // id and by their order.
        QCOMPARE(result->data.messages.at(1).clientMessageId, QStringLiteral("a-1"));
        QCOMPARE(result->data.messages.at(1).role, QStringLiteral("assistant"));
        // The service gives each message an id of its own, apart from the client's.
        QVERIFY(result->data.messages.at(0).id != result->data.messages.at(1).id);
    }

    void markUserStopBody()
    {
        // The header is set directly, since init leaves the token adapter out.
        AINetwork::PublicConfigure::shared().setHeader(QStringLiteral("Authorization"),
                                                     QStringLiteral("token-1"));
        // send gives an empty optional only on a timeout. A failed request fills it too, so this
        // line waits for an outcome and does not judge it.
        QVERIFY(ServiceTestSupport::send(markUserStop(QStringLiteral("c1"), QStringLiteral("m-1"))));
        const QList<QJsonObject> sent = m_fake.requestsTo(QStringLiteral("/v1/completion/mark-user-stop"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("method").toString(), QStringLiteral("POST"));
        // The fake lists header names in lower case.
        QCOMPARE(sent.first().value("headers").toObject().value("authorization").toString(),
                 QStringLiteral("token-1"));
        // The recorded body is text. Parsing it first makes the comparison independent of key
        // order and spacing.
        QCOMPARE(QJsonDocument::fromJson(sent.first().value("body").toString().toUtf8()).object(),
                 (QJsonObject{
                     {"app_version", "2.3.4"}, {"app_name", "Kestrune_Mac"}, {"cid", "c1"}, {"mid", "m-1"}}));
    }

    void completionEmptyCarriesTheCommonFields()
    {
        QVERIFY(ServiceTestSupport::send(completionEmpty()));
        const QList<QJsonObject> sent = m_fake.requestsTo(QStringLiteral("/v1/completion/empty"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("method").toString(), QStringLiteral("GET"));
        // A GET has no body here, so the common fields travel in the query. Unlike the stop
        // request's body they include the device id, which comes from the provider set by
        // resetClient.
        QCOMPARE(sent.first().value("query").toObject(), (QJsonObject{{"app_name", "Kestrune_Mac"},
                                                                      {"app_version", "2.3.4"},
                                                                      {"device_id", "device-under-test"}}));
    }
};

QTEST_GUILESS_MAIN(tst_CompletionModels)
#include "tst_CompletionModels.moc"
