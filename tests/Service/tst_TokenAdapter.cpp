/*
 * Hands requests to the shared token adapter, with a fake service process behind it, and checks
 * whether each answer is a request to send on or a RequestError. Before each test, init resets the
 * fake and the client and installs a save handler that puts a new record into SignInContext and
 * copies it to m_saved. A test then sets the shared sign-in state, clock or limits it needs, calls
 * the adapter directly or through the pipeline, and lets the event loop run until the answers are
 * in. The verdict comes from those answers, the saved records and the sign-in requests counted by
 * the fake.
 */
#include "Service/Pipeline/RequestPipeline.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/ServiceAddress.h"
#include "Service/UserEndpoints.h"
#include "ServiceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::UserLogin::ResultModel;
using AINetwork::AppState;
using AINetwork::SignInContext;

namespace {
const QString signInPath = QStringLiteral("/v1/user/login/device_id");

// The one expireAt serves both the token and its refresh token, in seconds. With nullopt the
// record has no token at all, which is a different case from an expired one.
ResultModel storedRecord(const QString &registerType, std::optional<qint64> expireAt)
{
    ResultModel record;
    record.id = "u1";
    record.registerType = registerType;
    record.nickName = "n";
    if (expireAt)
        record.token = ResultModel::Token{"stored-token", *expireAt, "r", *expireAt};
    return record;
}

// A complete record that decodes as it stands. The failure rows below copy it and spoil a single
// field, so that field alone explains the failure.
QJsonObject deviceRecordJson()
{
    return {{"id", "d1"},
            {"email", ""},
            {"phone", ""},
            {"avatar", ""},
            {"register_type", "device"},
            {"nickname", "Guest"},
            {"token", QJsonObject{{"token", "scripted"},
                                  {"expire_at", 4102444800LL},
                                  {"refresh_token", "r"},
                                  {"refresh_expire_at", 4102444800LL}}}};
}

// Collects the adapter's answers in the order they came.
struct Answers
{
    // Guards list, because a completion may append while the test polls size().
    QMutex mutex;
    QList<QPair<int, RequestInterceptor::Outcome>> list;

    // The callback holds a bare pointer to this object, so the object must live until the adapter
    // has answered. The index ties an answer to its request whatever order they come in.
    RequestInterceptor::Completion completionFor(int index)
    {
        return [this, index](const RequestInterceptor::Outcome &outcome) {
            QMutexLocker lock(&mutex);
            list.append({index, outcome});
        };
    }
    qsizetype size()
    {
        QMutexLocker lock(&mutex);
        return list.size();
    }
};
} // namespace

class tst_TokenAdapter : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    // Each record given to the save handler during the current test, so its size is the number of
    // completed saves.
    QList<ResultModel> m_saved;

    // The index goes into the query, so probe(3) has a URL ending in i=3 and an answer can be
    // matched to the request it belongs to.
    static QNetworkRequest probe(int index = 0)
    {
        QUrl url = AINetwork::serviceURL("v1/probe");
        url.setQuery(QStringLiteral("i=%1").arg(index));
        return QNetworkRequest(url);
    }

    // The adapter's answer to one request.
    std::optional<RequestInterceptor::Outcome> adaptOne(const QNetworkRequest &request)
    {
        auto answers = std::make_shared<Answers>();
        TokenAdapter::shared()->adapt(request, answers->completionFor(0));
        // Waiting this way keeps the event loop running, so network replies can be handled
        // meanwhile. A nullopt result means no answer within 5 s, unlike a refusal, which is an
        // answer holding a RequestError. Callers must test it before reading the outcome.
        if (!QTest::qWaitFor([&] { return answers->size() == 1; }, 5000))
            return std::nullopt;
        return answers->list.first().second;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One fake serves the whole run. If it can't start, Qt Test runs none of the test
        // functions.
        QVERIFY(m_fake.start());
        useFakeService(m_fake);
    }

    void init()
    {
        m_fake.reset();
        resetClient(true);
        actLikeTheShell();
        m_saved.clear();
        auto save = [this](const ResultModel &record) {
            // Without this call the record would be noted in m_saved but the context would not be
            // given it for later requests.
            SignInContext::shared().setUserLoginInfo(record);
            m_saved.append(record);
        };
        SignInContext::shared().setSaveUserLoginInfoHandler(save);
    }

    void tenRequestsMakeOneSignInAndResumeInOrder()
    {
        Answers answers;
        // All ten calls are made without returning to this thread's event loop, so they meet the
        // adapter while no token is there yet.
        for (int i = 0; i < 10; ++i)
            TokenAdapter::shared()->adapt(probe(i), answers.completionFor(i));
        QTRY_COMPARE(answers.size(), 10);
        for (int i = 0; i < 10; ++i) {
            // The index was fixed at the call and the position is the order of arrival, so
            // equality proves first in, first out.
            QCOMPARE(answers.list[i].first, i);
            const auto *request = std::get_if<QNetworkRequest>(&answers.list[i].second);
            QVERIFY(request);
            QCOMPARE(request->url(), probe(i).url());
            // The header value is the bare token, with no scheme word before it.
            QCOMPARE(request->rawHeader("Authorization"), QByteArray("fake-token-1"));
        }
        const QList<QJsonObject> signIns = m_fake.requestsTo(signInPath);
        QCOMPARE(signIns.size(), 1);
        // The sign-in carries the header that lets a request pass the adapter untouched; otherwise
        // it could end up waiting for the token it is meant to fetch. The fake lists header names
        // in lower case.
        QCOMPARE(signIns[0]["headers"]["tokenadaptercheckexcludeheader"].toString(), QStringLiteral("1"));
        // Comparing parsed objects ignores key order and spacing, but an extra or absent field
        // still fails.
        QCOMPARE(QJsonDocument::fromJson(signIns[0]["body"].toString().toUtf8()).object(),
                 (QJsonObject{{"app_name", "Kestrune_Mac"},
                              {"app_version", "2.3.4"},
                              {"device_id", "device-under-test"}}));
        // The save may come after the waiters are answered, so it is polled for.
        QTRY_COMPARE(m_saved.size(), 1);
        QCOMPARE(m_saved[0].token->token, QStringLiteral("fake-token-1"));
        QCOMPARE(SignInContext::shared().snapshot().appState, AppState::unbing);
    }

    void requestsThroughThePipelineCarryTheNewToken()
    {
        QList<std::shared_ptr<AINetwork::ServiceRequest>> requests;
        // Sized to ten beforehand because each callback writes to its own slot by index. An empty
        // slot means that the request has not finished.
        QList<std::optional<RequestResult<AINetwork::ResultModal<ResultModel>>>> outcomes(10);
        for (int i = 0; i < 10; ++i) {
            requests.append(AINetwork::userInfo());
            requests.last()->responseDecodable<AINetwork::ResultModal<ResultModel>>(
                nullptr, [&outcomes, i](const auto &result) { outcomes[i] = result; });
        }
        for (int i = 0; i < 10; ++i) {
            QTRY_VERIFY(outcomes[i]);
            QVERIFY(outcomes[i]->ok());
            QCOMPARE(outcomes[i]->value().code, 0);
        }
        QCOMPARE(m_fake.requestsTo(signInPath).size(), 1);
        // Ten arrivals for ten requests also shows that none was sent twice while waiting for the
        // token.
        QCOMPARE(m_fake.requestsTo("/v1/user/info").size(), 10);
    }

    void onlyTheExactExclusionHeaderPasses_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("exact") << QByteArray("TokenAdapterCheckExcludeHeader") << QByteArray("1") << true;
        QTest::newRow("other value") << QByteArray("TokenAdapterCheckExcludeHeader") << QByteArray("true")
                                     << false;
        // QNetworkRequest::rawHeader ignores case, so a check resting on it alone would let this
        // row pass. The adapter has to compare the spelling as it was set.
        QTest::newRow("other spelling")
            << QByteArray("tokenadaptercheckexcludeheader") << QByteArray("1") << false;
    }
    void onlyTheExactExclusionHeaderPasses()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, passes);
        // With the app not started, a request that is not excluded is refused with uninit, so
        // passing and being checked give clearly different answers.
        SignInContext::shared().setAppInitAble(false);
        QNetworkRequest request = probe();
        request.setRawHeader(name, value);
        const auto outcome = adaptOne(request);
        QVERIFY(outcome);
        if (passes) {
            // Equality covers the headers as well as the URL, so an added Authorization header
            // would fail here.
            QCOMPARE(std::get<QNetworkRequest>(*outcome), request);
        } else {
            QVERIFY(std::holds_alternative<RequestError>(*outcome));
            QCOMPARE(std::get<RequestError>(*outcome).tokenError, std::optional(TokenError::uninit));
        }
    }

    // The record expires at 1000 s and the clock counts milliseconds. At 1000000 ms the token
    // still counts as valid; one millisecond later, at 1000001, it has expired.
    void expiryBoundary()
    {
        SignInContext::shared().setUserLoginInfo(storedRecord("phone", 1000));
        Clock::setSource([] { return Q_INT64_C(1000000); });
        const auto atExpiry = adaptOne(probe());
        QVERIFY(atExpiry && std::holds_alternative<QNetworkRequest>(*atExpiry));
        // For this phone record the adapter lets the request go but adds no token, unlike after a
        // device sign-in.
        QVERIFY(!std::get<QNetworkRequest>(*atExpiry).hasRawHeader("Authorization"));

        Clock::setSource([] { return Q_INT64_C(1000001); });
        // The request is refused at once with uninit rather than held until the new sign-in is
        // done.
        const auto later = adaptOne(probe());
        QVERIFY(later && std::holds_alternative<RequestError>(*later));
        QCOMPARE(std::get<RequestError>(*later).tokenError, std::optional(TokenError::uninit));
        // The account sign-in is replaced by a device sign-in in the background.
        QTRY_COMPARE(m_saved.size(), 1);
        QVERIFY(m_saved[0].isDeviceSignIn());
        QCOMPARE(m_fake.requestsTo(signInPath).size(), 1);
    }

    void recordWithoutTokenPassesUnchanged()
    {
        // Without a token there is no expiry to compare, so the request passes and no device
        // sign-in is started.
        SignInContext::shared().setUserLoginInfo(storedRecord("oauth2", std::nullopt));
        const auto outcome = adaptOne(probe());
        QVERIFY(outcome && std::holds_alternative<QNetworkRequest>(*outcome));
        QVERIFY(m_fake.requestsTo(signInPath).isEmpty());
    }

    void storedDeviceRecordIsRenewedOncePerRun()
    {
        // The stored token is far from its expiry, yet one sign-in is expected: the first request
        // brings about the renewal and the second must not cause another.
        SignInContext::shared().setUserLoginInfo(storedRecord("device", 4102444800LL));
        QVERIFY(adaptOne(probe()));
        const auto second = adaptOne(probe());
        QVERIFY(second && std::holds_alternative<QNetworkRequest>(*second));
        QCOMPARE(m_fake.requestsTo(signInPath).size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("appState");
        QTest::addColumn<TokenError>("expected");
        QTest::newRow("before start") << false << int(AppState::unknow) << TokenError::uninit;
        // The app has started here, so the binged state is what turns a would-be device sign-in
        // into a refusal.
        QTest::newRow("tied to an account, no record")
            << true << int(AppState::binged) << TokenError::invalidToken;
    }
    void refusals()
    {
        QFETCH(bool, started);
        QFETCH(int, appState);
        QFETCH(TokenError, expected);
        SignInContext::shared().setAppInitAble(started);
        SignInContext::shared().setAppState(AppState(appState));
        const auto outcome = adaptOne(probe());
        QVERIFY(outcome && std::holds_alternative<RequestError>(*outcome));
        QCOMPARE(std::get<RequestError>(*outcome).tokenError, std::optional(expected));
        // Both refusals are decided locally, without asking the service.
        QVERIFY(m_fake.requestsTo(signInPath).isEmpty());
    }

    void failedSignInFailsEveryWaiterAndStoresNothing_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<RequestError::Kind>("kind");
        QTest::addColumn<bool>(
            "retries"); // a refused token ties the device to an account: no new guest sign-in
        QJsonObject noNickname = deviceRecordJson();
        noNickname.remove("nickname");
        QTest::newRow("record without nickname")
            << QJsonObject{{"code", 0}, {"msg", ""}, {"data", noNickname}} << RequestError::Kind::decoding
            << true;
        // A complete record does not help when the code is not 0: the code is judged first and the
        // data is not used.
        QTest::newRow("refused with a record")
            << QJsonObject{{"code", 1000}, {"msg", "no"}, {"data", deviceRecordJson()}}
            << RequestError::Kind::service << true;
        // The token becomes a header value, where CR LF would end the line and begin another
        // header, so such a record has to fail as decoding.
        QJsonObject injecting = deviceRecordJson();
        injecting["token"] = QJsonObject{{"token", "scripted\r\nx-injected: 1"},
                                         {"expire_at", 4102444800LL},
                                         {"refresh_token", "r"},
                                         {"refresh_expire_at", 4102444800LL}};
        QTest::newRow("token with CR LF")
            << QJsonObject{{"code", 0}, {"msg", ""}, {"data", injecting}} << RequestError::Kind::decoding << true;
        QTest::newRow("token refused")
            << QJsonObject{{"code", 1001}, {"msg", "no"}} << RequestError::Kind::tokenInvalid << false;
        // The empty body, not the 502 status, decides the kind that is reported.
        QTest::newRow("server error")
            << QJsonObject{{"status", 502}, {"body", ""}} << RequestError::Kind::missingBody << true;
        // Time and size are bounded: a reply that drips (the deadline is 2 s here) or never ends.
        QJsonArray everyByte;
        // 199 split points at 50 ms each stretch the reply to about 10 s. Bytes keep arriving all
        // the while, so a limit on silence alone would not end it; the total deadline does.
        for (int i = 1; i < 200; ++i)
            everyByte.append(i);
        const QJsonObject signedIn{{"code", 0}, {"msg", ""}, {"data", deviceRecordJson()}};
        QTest::newRow("reply drips") << QJsonObject{{"body",
                                                     QString::fromUtf8(QJsonDocument(signedIn).toJson())},
                                                    {"split_at", everyByte},
                                                    {"chunk_delay_ms", 50}}
                                     << RequestError::Kind::transport << true;
        // 10 bytes repeated 5 * 1024 * 1024 times make 52428800 bytes.
        QTest::newRow("reply of 50 MB") << QJsonObject{{"body", "0123456789"}, {"repeat", 5 * 1024 * 1024}}
                                        << RequestError::Kind::transport << true;
    }
    void failedSignInFailsEveryWaiterAndStoresNothing()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(RequestError::Kind, kind);
        QFETCH(bool, retries);
        scenario.insert("path", signInPath);
        // The bad reply is used up by the first sign-in, so the retry below meets the fake's
        // normal answer.
        scenario.insert("times", 1);
        m_fake.addScenario(scenario);
        AINetwork::RequestLimits limits;
        // Shorter than the 5 s that QTRY_COMPARE waits by default, so a slow reply fails by its
        // deadline before the test gives up.
        limits.deadlineMs = 2000;
        AINetwork::RequestPipeline::instance()->setLimits(limits);
        Answers answers;
        for (int i = 0; i < 3; ++i)
            TokenAdapter::shared()->adapt(probe(i), answers.completionFor(i));
        QTRY_COMPARE(answers.size(), 3);
        // The pipeline is a shared instance; the default limits return before the retry is sent.
        AINetwork::RequestPipeline::instance()->setLimits({});
        for (const auto &[index, outcome] : answers.list) {
            QVERIFY(std::holds_alternative<RequestError>(outcome));
            QCOMPARE(std::get<RequestError>(outcome).kind, kind);
        }
        // A wrongly made save could arrive after the answers, so it gets a moment to show up
        // before its absence is checked.
        QTest::qWait(20);
        QVERIFY(m_saved.isEmpty());
        QVERIFY(!SignInContext::shared().snapshot().userLoginInfo);

        // With no record stored, the next request tries again, unless the device is now tied to an account.
        const auto retry = adaptOne(probe());
        QVERIFY(retry);
        QCOMPARE(std::holds_alternative<QNetworkRequest>(*retry), retries);
        // A retry that is allowed adds a second sign-in; after a refused token the count stays at
        // 1.
        QCOMPARE(m_fake.requestsTo(signInPath).size(), retries ? 2 : 1);
    }

    void ensureSignInSignsTheDeviceIn()
    {
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // an error. A plain optional could not tell success from still waiting.
        std::optional<std::optional<RequestError>> done;
        TokenAdapter::shared()->ensureSignIn(
            this, [&done](const std::optional<RequestError> &error) { done = error; });
        QTRY_VERIFY(done);
        QVERIFY(!done->has_value());
        QTRY_COMPARE(m_saved.size(), 1);
        QCOMPARE(m_fake.requestsTo(signInPath).size(), 1);
        // Nothing else was sent.
        QCOMPARE(m_fake.requests().size(), 1);
    }
};

// Needs an event loop for the network but no display. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_TokenAdapter)
#include "tst_TokenAdapter.moc"
