/*
 * Sends requests through the pipeline to a fake service process and checks what four parties see:
 * the caller, the shared error callback, the sign-in handler and the analytics observer. A test
 * first adds a scenario that fixes the reply for one path, then sends, then compares the outcome
 * with the recorded lists and with the requests the fake received. The error callback and the
 * sign-in handler are installed afresh before each test, while the observer stays for the whole
 * run. Pipeline, configuration and sign-in context are process-wide objects, so a test that
 * changes them affects the next one unless the change is undone.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Service/Pipeline/RequestPipeline.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceError.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"
#include "Service/UserLogin.h"
#include "ServiceTestSupport.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::PublicConfigure;
using AINetwork::RawReply;
using AINetwork::SignInContext;

// QTest::addColumn and QFETCH pass cell values through Qt's meta-type system; this makes the enum
// usable as the "kind" column of validation_data().
Q_DECLARE_METATYPE(RequestError::Kind)

class tst_RequestPipeline : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    // Emptied before each test and each data row, so a size of 1 means exactly one report for the
    // current case.
    QList<QPair<RequestError, bool>> m_callbacks; // error, had a request
    QList<AINetwork::SignInPrompt> m_prompts;
    // Event name with its parameters; an event sent without parameters is stored with an empty
    // map.
    QList<QPair<QString, QVariantMap>> m_events;
    // Id returned by addObserver(), kept so that cleanupTestCase() removes the same observer.
    int m_observer = 0;

    QUrl fakeUrl(const QString &path) const { return m_fake.url(path); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip the remaining tests, so none of them
        // runs without a fake service.
        QVERIFY(m_fake.start());
        useFakeService(m_fake);
        // The lambda writes into this object's list, so the observer has to be removed before the
        // object goes away.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                m_events.append({name, parameters.value_or(QVariantMap())});
            });
    }
    void cleanupTestCase() { AnalyticsSink::instance().removeObserver(m_observer); }

    // Qt Test calls this before every test function and again before every data row, so rows of
    // one table do not see each other's records.
    void init()
    {
        m_fake.reset();
        resetClient(false);
        m_callbacks.clear();
        m_prompts.clear();
        m_events.clear();
        // Both handlers only record. The checks run later in the test body, where a failing
        // QVERIFY or QCOMPARE can return from the test itself.
        PublicConfigure::shared().setErrorCallBack(
            [this](const RequestError &error, const std::optional<QNetworkRequest> &request) {
                m_callbacks.append({error, request.has_value()});
            });
        SignInContext::shared().setSignInHandler(
            [this](const AINetwork::SignInPrompt &prompt) { m_prompts.append(prompt); });
    }

    void postSendsJsonAndOthersSendAQuery()
    {
        // One scenario answers all three requests below; the method plays no part in the match.
        m_fake.addScenario({{"path", "/v1/probe"}, {"code", 0}, {"data", QJsonObject()}});
        // The text holds characters with a meaning in a query: an unescaped "&" would end the
        // value after "a+b", and an unescaped "+" may be read as a space.
        const QJsonObject parameters{{"text", "a+b&c"}, {"n", 7}};
        QVERIFY(send(AINetwork::request(AINetwork::serviceURL("v1/probe"), "POST", parameters))->ok());
        QVERIFY(send(AINetwork::request(AINetwork::serviceURL("v1/probe"), "GET", parameters))->ok());
        // The leading slash is optional in serviceURL(): this request is recorded under the same
        // path as the two above.
        QVERIFY(send(AINetwork::request(AINetwork::serviceURL("/v1/probe"), "DELETE", parameters))->ok());

        const QList<QJsonObject> seen = m_fake.requestsTo("/v1/probe");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(QJsonDocument::fromJson(seen[0]["body"].toString().toUtf8()).object(), parameters);
        QCOMPARE(seen[0]["headers"]["content-type"].toString(), QStringLiteral("application/json"));
        QVERIFY(seen[0]["query"].toObject().isEmpty());
        // Requests are recorded in the order sent, so index 1 is the GET and index 2 the DELETE. A
        // query has no types, which is why the number 7 comes back as the text "7".
        for (int i : {1, 2}) {
            QCOMPARE(seen[i]["method"].toString(), i == 1 ? QStringLiteral("GET") : QStringLiteral("DELETE"));
            QCOMPARE(seen[i]["query"]["text"].toString(), QStringLiteral("a+b&c"));
            QCOMPARE(seen[i]["query"]["n"].toString(), QStringLiteral("7"));
            QVERIFY(seen[i]["body"].toString().isEmpty());
        }
    }

    void plainGetCarriesTheCommonFields()
    {
        const auto reply = send(AINetwork::get("v1/completion/empty"));
        QVERIFY(reply && reply->ok());
        // value(0) yields an empty object if nothing was recorded, so the comparison below fails
        // instead of reading past the end of the list.
        const QJsonObject query = m_fake.requestsTo("/v1/completion/empty").value(0)["query"].toObject();
        // The whole object is compared, so an extra field fails the test just as a missing one
        // does.
        QCOMPARE(query, (QJsonObject{{"app_name", "Kestrune_Mac"},
                                     {"app_version", "2.3.4"},
                                     {"device_id", "device-under-test"}}));
    }

    // Each row pairs one reply with the reactions it must cause: outcome, converted error code,
    // sign-in prompt and analytics event. These vary independently; code 1003, for example, passes
    // to the caller and still forces a sign-in.
    void validation_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<RequestError::Kind>("kind");
        QTest::addColumn<int>("convertedCode");
        QTest::addColumn<int>("prompt"); // -1 none, 0 forced sign-in, 1 closable prompt
        QTest::addColumn<bool>("networkError");
        // Filler for rows that pass: validation() reads the kind and the converted code only when
        // the outcome is a failure.
        const auto kindNone = RequestError::Kind::transport;

        QTest::newRow("code 0") << QJsonObject{{"code", 0}, {"msg", ""}, {"data", QJsonObject()}} << true
                                << true << kindNone << 0 << -1 << false;
        // Once the app has started, a refused token fails the request and also opens a prompt the
        // user can close. It sends no Network_error event, unlike 1003 and 1101 below.
        QTest::newRow("1006 with null data, after start")
            << QJsonObject{{"code", 1006}, {"msg", "expired"}, {"data", QJsonValue::Null}} << true << false
            << RequestError::Kind::tokenInvalid << 1006 << 1 << false;
        // The same kind of failure before start reaches the error callback but opens no prompt.
        QTest::newRow("1002 before start") << QJsonObject{{"code", 1002}, {"msg", "bad"}} << false << false
                                           << RequestError::Kind::tokenInvalid << 1002 << -1 << false;
        QTest::newRow("1003 passes and signs out")
            << QJsonObject{{"code", 1003}, {"msg", "kicked"}} << true << true << kindNone << 0 << 0 << true;
        QTest::newRow("1101 reaches the caller")
            << QJsonObject{{"code", 1101}, {"msg", "busy"}} << true << true << kindNone << 0 << -1 << true;
        // A code of type string is not taken as a service code, so "1006" causes none of the
        // reactions that the number 1006 does.
        QTest::newRow("string code is no envelope")
            << QJsonObject{{"json", QJsonObject{{"code", "1006"}, {"msg", "x"}}}} << true << true << kindNone
            << 0 << -1 << false;
        // The HTTP status alone does not fail a request: 500 passes when the body is an envelope
        // with code 0. An empty body fails with status 500 but is accepted with 204, which by
        // definition has no content.
        QTest::newRow("500 with an envelope") << QJsonObject{{"status", 500}, {"code", 0}, {"msg", ""}}
                                              << true << true << kindNone << 0 << -1 << false;
        QTest::newRow("500 with an empty body") << QJsonObject{{"status", 500}, {"body", ""}} << true << false
                                                << RequestError::Kind::missingBody << 0 << -1 << false;
        QTest::newRow("204 with an empty body")
            << QJsonObject{{"status", 204}, {"body", ""}} << true << true << kindNone << 0 << -1 << false;
    }
    // Sends one request per row and checks the outcome first, then the callback, the prompt and
    // the event, so the first failing check tells which reaction went wrong.
    void validation()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, started);
        QFETCH(bool, passes);
        QFETCH(RequestError::Kind, kind);
        QFETCH(int, convertedCode);
        QFETCH(int, prompt);
        QFETCH(bool, networkError);
        // Has to be set before the request goes out, since it decides whether a refused token
        // leads to a prompt.
        SignInContext::shared().setAppInitAble(started);
        scenario.insert("path", "/v1/probe");
        m_fake.addScenario(scenario);

        const auto outcome = send(AINetwork::request(AINetwork::serviceURL("v1/probe"), "GET"));
        QVERIFY(outcome);
        QCOMPARE(outcome->ok(), passes);
        if (passes) {
            // A reply that passes must leave the error callback alone, even when its code is
            // nonzero, as with 1101.
            QVERIFY(m_callbacks.isEmpty());
        } else {
            QCOMPARE(outcome->error().kind, kind);
            // The pipeline's own error has the fixed code 1001 for any refused token, while the
            // converted error has the service's code. For the 1006 row the first is 1001 and the
            // second 1006.
            QCOMPARE(AINetwork::nsErrorFromRequestError(outcome->error()).code, convertedCode);
            QCOMPARE(m_callbacks.size(), 1);
            QCOMPARE(m_callbacks[0].first.kind, kind);
            QVERIFY(m_callbacks[0].second);
            if (kind == RequestError::Kind::tokenInvalid) {
                QCOMPARE(m_callbacks[0].first.code, 1001);
                QCOMPARE(m_callbacks[0].first.description, QStringLiteral(u"Token无效"));
                // Holds for both refused rows, so the state changes even where no prompt is shown.
                QCOMPARE(SignInContext::shared().snapshot().appState, AINetwork::AppState::binged);
            }
        }
        // Runs the event loop a little longer so that a prompt delivered after the outcome is
        // counted. Without the wait, an expected count of 0 would prove little.
        QTest::qWait(20);
        QCOMPARE(m_prompts.size(), prompt < 0 ? 0 : 1);
        if (prompt >= 0)
            QCOMPARE(m_prompts[0].closeAble, prompt == 1);

        // The observer records events of every name, so the ones of interest are picked out before
        // counting.
        QList<QVariantMap> networkErrors;
        for (const auto &[name, parameters] : std::as_const(m_events)) {
            if (name == QLatin1String("Network_error"))
                networkErrors.append(parameters);
        }
        QCOMPARE(networkErrors.size(), networkError ? 1 : 0);
        if (networkError) {
            // Only the code and the path leave the program.
            const QVariantMap expected{
                {"error", QStringLiteral("response code error: %1").arg(scenario["code"].toInt())},
                {"path", "/v1/probe"}};
            // Comparing whole maps also catches an added key, such as the service's "busy" text.
            // For code 1101 the error text is "response code error: 1101".
            QCOMPARE(networkErrors[0], expected);
        }
    }

    // A nonzero code does not stop decoding: the caller receives the envelope as a success and has
    // to look at its code field itself.
    void nonzeroCodeStillDecodesForTheCaller()
    {
        m_fake.addScenario({{"path", "/v1/probe"}, {"code", 1101}, {"msg", "busy"}, {"data", QJsonObject()}});
        std::optional<RequestResult<AINetwork::ResultModal<AINetwork::AnyJson>>> outcome;
        AINetwork::request(AINetwork::serviceURL("v1/probe"), "GET")
            ->responseDecodable<AINetwork::ResultModal<AINetwork::AnyJson>>(
                nullptr, [&outcome](const auto &result) { outcome = result; });
        // Replies arrive through the event loop, which QTRY_VERIFY keeps running while it polls.
        QTRY_VERIFY(outcome);
        QVERIFY(outcome->ok());
        QCOMPARE(outcome->value().code, 1101);
        QCOMPARE(outcome->value().msg, QStringLiteral("busy"));
    }

    void failuresWithoutAServiceCodeConvertToZero()
    {
        // Nobody listens on port 1.
        const auto cut = send(AINetwork::request(QUrl("http://127.0.0.1:1/v1/probe"), "GET"));
        QVERIFY(cut && !cut->ok());
        QCOMPARE(cut->error().kind, RequestError::Kind::transport);
        QCOMPARE(AINetwork::nsErrorFromRequestError(cut->error()).code, 0);
        // A request that got no reply is reported to its caller alone, not to the shared error
        // callback.
        QVERIFY(m_callbacks.isEmpty());

        // A reply that does not decode into the sign-in record.
        m_fake.addScenario(
            {{"path", "/v1/user/info"}, {"code", 0}, {"msg", ""}, {"data", QJsonObject{{"id", "x"}}}});
        std::optional<RequestResult<AINetwork::ResultModal<AINetwork::UserLogin::ResultModel>>> decoded;
        AINetwork::request(AINetwork::serviceURL("v1/user/info"), "GET")
            ->responseDecodable<AINetwork::ResultModal<AINetwork::UserLogin::ResultModel>>(
                nullptr, [&decoded](const auto &result) { decoded = result; });
        // Code 0 passes validation, so the failure comes from the decoder: the data has an id but
        // lacks the other required fields.
        QTRY_VERIFY(decoded);
        QVERIFY(!decoded->ok());
        QCOMPARE(decoded->error().kind, RequestError::Kind::decoding);
        QCOMPARE(AINetwork::nsErrorFromRequestError(decoded->error()).code, 0);
    }

    // The Authorization value set for all requests must reach the service host only, both for
    // direct requests and for redirects.
    void tokenGoesOnlyToTheServiceHost()
    {
        PublicConfigure::shared().setHeader("Authorization", "secret-token");
        m_fake.addScenario({{"path", "/v1/probe"}, {"code", 0}});
        QVERIFY(send(AINetwork::request(AINetwork::serviceURL("v1/probe"), "GET"))->ok());
        QUrl elsewhere = fakeUrl("/v1/probe");
        // Same server and path under another host name, so the host name alone decides whether the
        // token is sent.
        elsewhere.setHost("localhost");
        QVERIFY(send(AINetwork::request(elsewhere, "GET"))->ok());
        const QList<QJsonObject> seen = m_fake.requestsTo("/v1/probe");
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0]["headers"]["authorization"].toString(), QStringLiteral("secret-token"));
        // Checks that the header is absent; comparing its value with an empty string would also
        // accept an empty header.
        QVERIFY(!seen[1]["headers"].toObject().contains("authorization"));

        // A redirect to another host is not followed with the token.
        m_fake.addScenario({{"path", "/v1/moved"},
                            {"status", 302},
                            {"body", ""},
                            {"headers", QJsonObject{{"Location", elsewhere.toString()}}}});
        const auto moved = send(AINetwork::request(AINetwork::serviceURL("v1/moved"), "GET"));
        QVERIFY(moved && !moved->ok());
        // The probe path still has a working scenario, so a followed redirect would show up here
        // as a third request.
        QCOMPARE(m_fake.requestsTo("/v1/probe").size(), 2);
    }

    // An upload keeps its raw reply as a success even when the service refuses the token; the
    // refusal goes to the shared error callback instead.
    void uploadIsCheckedBesideTheCallersResult()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("file-bytes");
        // Closing flushes the bytes to disk, where the upload reads them by file name. The
        // temporary file itself stays until the object is destroyed at the end of the test.
        file.close();
        m_fake.addScenario({{"path", "/v1/upload"}, {"code", 1006}, {"msg", "expired"}});
        // The first part holds its bytes inline, the second leaves them empty and gives a file
        // path. The quote in its file name would end the quoted filename parameter early, so it
        // has to arrive as %22.
        const QList<AINetwork::FormPart> form{
            {"note", QString(), QString(), "hello", QString()},
            {"image", "a\"b.png", "image/png", QByteArray(), file.fileName()}};
        const auto outcome = send(AINetwork::upload(form, AINetwork::serviceURL("v1/upload")));
        QVERIFY(outcome && outcome->ok());
        QCOMPARE(outcome->value().httpStatus, 200);
        QCOMPARE(m_callbacks.size(), 1);
        QCOMPARE(m_callbacks[0].first.kind, RequestError::Kind::tokenInvalid);
        const QString body = m_fake.requestsTo("/v1/upload").value(0)["body"].toString();
        QVERIFY(body.contains("hello"));
        QVERIFY(body.contains("file-bytes"));
        QVERIFY(body.contains("filename=\"a%22b.png\""));
    }

    void streamDeliversChunksInOrderThenTheEnd()
    {
        const QString text = "data:{\"a\":1}\n\ndata:[DONE]\n\n";
        // The cuts fall after "data:" (5 bytes) and after the first blank line (14 bytes), so the
        // first event arrives in two pieces and the end marker in a third.
        m_fake.addScenario({{"path", "/v1/stream"},
                            {"body", text},
                            {"split_at", QJsonArray{5, 14}},
                            {"chunk_delay_ms", 30}});
        QByteArray received;
        int chunks = 0;
        // The outer optional says whether the stream has ended, the inner one whether it ended
        // with an error. An outer value holding an empty inner one is a normal end.
        std::optional<std::optional<RequestError>> end;
        AINetwork::request(AINetwork::serviceURL("v1/stream"), "POST", QJsonObject{{"stream", true}})
            ->stream(
                nullptr,
                [&](const QByteArray &chunk) {
                    received += chunk;
                    ++chunks;
                },
                [&](const std::optional<RequestError> &error) { end = error; });
        QTRY_VERIFY(end);
        QVERIFY(!end->has_value());
        QCOMPARE(QString::fromUtf8(received), text);
        // Three pieces are sent, but neighbouring ones may be merged on the way, so only two
        // separate deliveries are required.
        QVERIFY(chunks >= 2);

        m_fake.addScenario({{"path", "/v1/slow"}, {"code", 0}, {"delay_ms", 3000}});
        const auto slow = AINetwork::request(AINetwork::serviceURL("v1/slow"), "GET");
        // Without this the wait below would succeed at once on the end of the first stream.
        end.reset();
        slow->stream(
            nullptr, [](const QByteArray &) {},
            [&](const std::optional<RequestError> &error) { end = error; });
        // Lets the request get under way, so that cancel() hits one waiting for its reply, which
        // is due only after 3000 ms.
        QTest::qWait(100);
        slow->cancel();
        QTRY_VERIFY(end);
        QCOMPARE((*end)->kind, RequestError::Kind::cancelled);
    }

    void limits_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("networkError"); // NoError: the reply gets through
        // The time rows run against short limits; the size rows against long ones, so that a loaded machine
        // moving 8 MB slowly never reads as a time-out.
        QTest::addColumn<bool>("shortLimits");
        const QJsonObject envelope{{"code", 0}, {"msg", ""}, {"data", QJsonObject()}};
        // Cuts at positions 1 to 39 give 40 pieces. At 100 ms between them the reply needs about
        // 3.9 s: each gap stays below the idle limit of 400 ms, but the total passes the deadline
        // of 800 ms.
        QJsonArray everyByte;
        for (int i = 1; i < 40; ++i)
            everyByte.append(i);
        QTest::newRow("drips past the deadline")
            << QJsonObject{{"body", QString::fromUtf8(QJsonDocument(envelope).toJson())},
                           {"split_at", everyByte},
                           {"chunk_delay_ms", 100}}
            << int(QNetworkReply::TimeoutError) << true;
        // Nothing arrives for 3000 ms, so the idle limit of 400 ms is reached before the deadline
        // of 800 ms.
        QTest::newRow("stalls") << QJsonObject{{"code", 0}, {"delay_ms", 3000}}
                                << int(QNetworkReply::TimeoutError) << true;
        // Taken from the default limits so the rows follow the real bound. A body of exactly that
        // size gets through, and one byte more is refused.
        const int cap = int(AINetwork::RequestLimits().maxReplyBody);
        QTest::newRow("body at the cap")
            << QJsonObject{{"body", "x"}, {"repeat", cap}} << int(QNetworkReply::NoError) << false;
        QTest::newRow("body over the cap") << QJsonObject{{"body", "x"}, {"repeat", cap + 1}}
                                           << int(QNetworkReply::UnknownContentError) << false;
        // With no length announced, the excess can be noticed only by counting the bytes as they
        // arrive.
        QTest::newRow("body over the cap, length not announced")
            << QJsonObject{{"body", "x"}, {"repeat", cap + 1}, {"split_at", QJsonArray{1}}}
            << int(QNetworkReply::UnknownContentError) << false;
    }
    void limits()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, networkError);
        QFETCH(bool, shortLimits);
        AINetwork::RequestLimits limits;
        limits.deadlineMs = shortLimits ? 800 : 60000;
        limits.idleMs = shortLimits ? 400 : 30000;
        // The limits belong to the shared pipeline and have to be in place before the request is
        // sent.
        AINetwork::RequestPipeline::instance()->setLimits(limits);
        scenario.insert("path", "/v1/probe");
        m_fake.addScenario(scenario);
        // The wait is longer than the short deadline (5000 against 800 ms), so a missing outcome
        // there means the limits did not end the request.
        const auto outcome =
            send(AINetwork::request(AINetwork::serviceURL("v1/probe"), "GET"), shortLimits ? 5000 : 60000);
        // Defaults go back before the first check, because a failing check returns at once and
        // would leave these limits to the following tests.
        AINetwork::RequestPipeline::instance()->setLimits({});
        QVERIFY(outcome);
        QCOMPARE(outcome->ok(), networkError == QNetworkReply::NoError);
        if (!outcome->ok()) {
            QCOMPARE(outcome->error().kind, RequestError::Kind::transport);
            QCOMPARE(outcome->error().code, networkError);
        }
    }

    // The pipeline ending a silent stream must look different to the caller from the caller's own
    // cancel(): a transport error with TimeoutError, not the cancelled kind.
    void stalledStreamEndsAsATimeoutNotACancel()
    {
        AINetwork::RequestLimits limits;
        limits.idleMs = 300;
        AINetwork::RequestPipeline::instance()->setLimits(limits);
        // The four bytes "data" arrive first, then a gap of 3000 ms, ten times the idle limit, so
        // the time-out strikes in the middle of a stream that has already delivered something.
        m_fake.addScenario({{"path", "/v1/stream"},
                            {"body", "data:{}\n\n"},
                            {"split_at", QJsonArray{4}},
                            {"chunk_delay_ms", 3000}});
        std::optional<std::optional<RequestError>> end;
        AINetwork::request(AINetwork::serviceURL("v1/stream"), "POST")
            ->stream(
                nullptr, [](const QByteArray &) {},
                [&](const std::optional<RequestError> &error) { end = error; });
        QTRY_VERIFY(end);
        AINetwork::RequestPipeline::instance()->setLimits({});
        QVERIFY(end->has_value());
        QCOMPARE((*end)->kind, RequestError::Kind::transport);
        QCOMPARE((*end)->code, int(QNetworkReply::TimeoutError));
    }

    void cancelAllStopsEveryRequestInFlight()
    {
        m_fake.addScenario({{"path", "/v1/slow"}, {"code", 0}, {"delay_ms", 3000}});
        // Sized up front so that each callback can write to its own slot. The index is captured by
        // value, since the loop variable is gone by the time a reply arrives.
        QList<std::optional<RequestResult<RawReply>>> outcomes(3);
        for (int i = 0; i < 3; ++i)
            AINetwork::request(AINetwork::serviceURL("v1/slow"), "GET")
                ->response(nullptr,
                           [&outcomes, i](const RequestResult<RawReply> &result) { outcomes[i] = result; });
        QTest::qWait(100);
        AINetwork::cancelAllRequests();
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(outcomes[i]);
            QCOMPARE(outcomes[i]->error().kind, RequestError::Kind::cancelled);
        }
        // Cancelling is the program's own doing and is not reported to the shared error callback.
        QVERIFY(m_callbacks.isEmpty());
    }
};

// Creates a QCoreApplication, enough for the event loop that the network code needs, without a
// display. The moc include below is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(tst_RequestPipeline)
#include "tst_RequestPipeline.moc"
