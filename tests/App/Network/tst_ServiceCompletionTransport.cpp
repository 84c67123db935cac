/*
 * Runs streamed completions through the real transport against one fake service process shared by
 * the tests. init() resets the fake and the client before each test, which then asks a single
 * question through ask() and looks at the answer, at the requests that reached the fake or at the
 * errors caught by the callback.
 */
#include "App/Base/SerialQueue.h"
#include "App/Network/Stream/CompletionStream.h"
#include "App/Network/Stream/ServiceCompletionTransport.h"
#include "ServiceTestSupport.h"

#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::CompletionText::ResultTextModel;
using Network::SignInContext;

class tst_ServiceCompletionTransport : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    SerialQueue m_queue{QStringLiteral("AppContext.queue")};
    // Each reported error, with whether a request came along with it.
    QList<QPair<RequestError, bool>> m_callbacks;

    // Streams an answer of "gpt-3.5" to `prompt` and waits for it to finish.
    std::optional<ResultTextModel> ask(const QString &prompt)
    {
        AINetwork::CompletionText::RequestModal parameter;
        parameter.prompt = prompt;
        parameter.model = QStringLiteral("gpt-3.5");
        parameter.from = QStringLiteral("chat");
        parameter.promptKey = QStringLiteral("none");
        // Shared with the callback, which may still run after a timeout has made this function
        // return.
        auto answers = std::make_shared<QList<ResultTextModel>>();
        AINetwork::streamRequest(
            {QStringLiteral("gpt-3.5")}, parameter,
            [answers](const QList<ResultTextModel> &latest) { *answers = latest; },
            AINetwork::serviceCompletionTransport(&m_queue));
        // An update brings the whole list, so it replaces the old one; with one model asked, the
        // first entry is the answer. After 5 s without an end the result is nullopt.
        if (!QTest::qWaitFor([&] { return !answers->isEmpty() && answers->first().done; }, 5000))
            return std::nullopt;
        return answers->first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        useFakeService(m_fake);
    }

    void init()
    {
        m_fake.reset();
        resetClient(true);
        actLikeTheShell();
        m_callbacks.clear();
        Network::PublicConfigure::shared().setErrorCallBack(
            [this](const RequestError &error, const std::optional<QNetworkRequest> &request) {
                m_callbacks.append({error, request.has_value()});
            });
    }

    void streamedAnswerWaitsForTheDeviceSignIn()
    {
        const auto answer = ask(QStringLiteral("hello"));
        QVERIFY(answer);
        QVERIFY(!answer->error);
        QVERIFY(!answer->text.isEmpty());
        QCOMPARE(m_fake.requestsTo("/v1/user/login/device_id").size(), 1);
        const QList<QJsonObject> asked = m_fake.requestsTo("/v1/completion/text");
        QCOMPARE(asked.size(), 1);
        // The header holds the bare token, with no scheme such as Bearer in front.
        QCOMPARE(asked[0]["headers"]["authorization"].toString(), QStringLiteral("fake-token-1"));
        QCOMPARE(asked[0]["headers"]["content-type"].toString(), QStringLiteral("application/json"));
        QVERIFY(m_callbacks.isEmpty());
    }

    void refusedAdaptationEndsTheAnswer()
    {
        // This state makes the adaptation fail with invalidToken, so the question ends in an error
        // before it is sent and the fake sees no request for it.
        SignInContext::shared().setAppState(Network::AppState::binged);
        const auto answer = ask(QStringLiteral("hello"));
        QVERIFY(answer);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->domain, RequestError::adaptation(TokenError::invalidToken).description);
        QVERIFY(m_fake.requestsTo("/v1/completion/text").isEmpty());
    }

    void refusedTokenInTheStreamReachesTheErrorCallback()
    {
        // The refusal comes as a code in the reply. It has to show up in three places: as an error
        // in the answer, as tokenInvalid in the callback and as a prompt in the sign-in handler.
        m_fake.addScenario({{"path", "/v1/completion/text"}, {"code", 1006}, {"msg", "expired"}});
        QList<Network::SignInPrompt> prompts;
        SignInContext::shared().setSignInHandler(
            [&prompts](const Network::SignInPrompt &prompt) { prompts.append(prompt); });
        const auto answer = ask(QStringLiteral("hello"));
        QVERIFY(answer);
        QVERIFY(answer->error);
        // The callback and the prompt may come after the answer has ended, hence the polling.
        QTRY_VERIFY(!m_callbacks.isEmpty());
        QCOMPARE(m_callbacks[0].first.kind, RequestError::Kind::tokenInvalid);
        // A refusal found in the stream is reported without a request.
        QVERIFY(!m_callbacks[0].second);
        QTRY_VERIFY(!prompts.isEmpty());
        QVERIFY(prompts[0].closeAble);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceCompletionTransport)
#include "tst_ServiceCompletionTransport.moc"
