/*
 * Runs streamed completions through the service transport against a fake service and checks how
 * they depend on the sign-in state. A question goes out through ask(), which merges the incoming
 * changes into one answer and waits until it is done; the tests then look at the answer, the
 * recorded requests and the reactions to a refused token. The last test needs no request and
 * passes reply bodies straight to the decoder and the validation. Before each test the client is
 * reset and the error callback set again.
 */
#include "Foundation/SerialQueue.h"
#include "Service/Pipeline/ReplyValidation.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/Stream/CompletionStream.h"
#include "Service/Stream/ServiceCompletionTransport.h"
#include "ServiceTestSupport.h"

#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::CompletionText::ResultTextModel;
using AINetwork::SignInContext;

class tst_ServiceCompletionTransport : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    // The transport receives a pointer to this queue, so it is a member that outlives the single
    // requests.
    SerialQueue m_queue{QStringLiteral("AppContext.queue")};
    QList<QPair<RequestError, bool>> m_callbacks;

    // Streams an answer of "gpt-3.5" to `prompt` and waits for it to finish.
    std::optional<ResultTextModel> ask(const QString &prompt)
    {
        AINetwork::CompletionText::RequestModal parameter;
        parameter.prompt = prompt;
        parameter.model = QStringLiteral("gpt-3.5");
        parameter.from = QStringLiteral("chat");
        parameter.promptKey = QStringLiteral("none");
        // Shared with the callback, because changes may still arrive after ask() has given up
        // waiting and returned.
        auto answers = std::make_shared<QList<ResultTextModel>>();
        AINetwork::streamRequest(
            {QStringLiteral("gpt-3.5")}, parameter,
            [answers](const QList<ResultTextModel> &changes) {
                // A callback brings changes, not the whole answer, so they are applied to the list
                // built up so far.
                AINetwork::StreamParser::applyChanges(*answers, changes);
            },
            AINetwork::serviceCompletionTransport(&m_queue));
        // An answer that ended in an error is done as well and is returned; an empty result means
        // only that nothing finished within 5 seconds.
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
        AINetwork::PublicConfigure::shared().setErrorCallBack(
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
        // One device sign-in took place, and the completion request below has a token in its
        // header, so it was held back until the sign-in had delivered one.
        QCOMPARE(m_fake.requestsTo("/v1/user/login/device_id").size(), 1);
        const QList<QJsonObject> asked = m_fake.requestsTo("/v1/completion/text");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0]["headers"]["authorization"].toString(), QStringLiteral("fake-token-1"));
        QCOMPARE(asked[0]["headers"]["content-type"].toString(), QStringLiteral("application/json"));
        QVERIFY(m_callbacks.isEmpty());
    }

    void refusedAdaptationEndsTheAnswer()
    {
        // In this state the request is refused while it is being prepared. The stream still has to
        // end, with the refusal as the answer's error, and nothing may reach the service.
        SignInContext::shared().setAppState(AINetwork::AppState::binged);
        const auto answer = ask(QStringLiteral("hello"));
        QVERIFY(answer);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->domain, RequestError::adaptation(TokenError::invalidToken).description);
        QVERIFY(m_fake.requestsTo("/v1/completion/text").isEmpty());
    }

    // A refused token in the stream reaches the error callback and asks for a sign-in exactly as the same
    // reply to any request does: one reply, one reaction.
    void refusedTokenReactsOnceLikeAnyReply_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("forced sign-in") << 1001;
        QTest::newRow("closable sign-in") << 1006;
    }

    // Takes a plain GET as the yardstick: it counts the reactions to a refused token there, then
    // expects the same counts when the refusal comes through the stream.
    void refusedTokenReactsOnceLikeAnyReply()
    {
        QFETCH(int, code);
        int prompts = 0;
        int raises = 0;
        SignInContext::shared().setSignInHandler([&prompts](const AINetwork::SignInPrompt &) { ++prompts; });
        SignInContext::shared().setAppStateHandler([&raises](AINetwork::AppState) { ++raises; });
        // Returns prompts, state changes and callbacks since the last call and sets them back to
        // zero, so each call measures one step.
        auto reactions = [&] {
            QTest::qWait(200); // every queued reaction has arrived
            const QList<int> counts{prompts, raises, int(m_callbacks.size())};
            prompts = raises = 0;
            m_callbacks.clear();
            return counts;
        };

        QVERIFY(send(AINetwork::get(QStringLiteral("v1/completion/empty")))); // the device signs in first
        // Throws away whatever the device sign-in itself caused, so it is not counted with the
        // refusal.
        reactions();
        m_fake.addScenario({{"path", "/v1/completion/empty"}, {"code", code}, {"msg", "expired"}});
        QVERIFY(send(AINetwork::get(QStringLiteral("v1/completion/empty"))));
        const QList<int> plain = reactions();
        // Guards the comparison at the end: without it, two runs with no prompt at all would count
        // as equal.
        QCOMPARE(plain.first(), 1);

        m_fake.addScenario({{"path", "/v1/completion/text"}, {"code", code}, {"msg", "expired"}});
        const auto answer = ask(QStringLiteral("hello"));
        QVERIFY(answer && answer->error);
        QCOMPARE(answer->error->code, code);
        // Copied before reactions() is called again, since that call empties the list. The stream
        // reports its error without a request, which is how its entry is picked out.
        const QList<RequestError> callbacks = [this] {
            QTest::qWait(200);
            QList<RequestError> errors;
            for (const auto &[error, hasRequest] : std::as_const(m_callbacks)) {
                if (!hasRequest)
                    errors.append(error);
            }
            return errors;
        }();
        QCOMPARE(callbacks.size(), 1);
        QCOMPARE(callbacks.first().kind, RequestError::Kind::tokenInvalid);
        QCOMPARE(reactions(), plain);
    }

    // A reply code beyond 32 bits is no code: it is neither success (0) nor a sign-in code (1001).
    void codeBeyond32BitsFailsValidation_data()
    {
        // Cut to 32 bits, the first value would become 0 and read as success, and the second would
        // become 1001 and read as a refused token.
        QTest::addColumn<qint64>("code");
        QTest::newRow("2^32") << Q_INT64_C(4294967296);
        QTest::newRow("2^32 + 1001") << Q_INT64_C(4294968297);
    }

    void codeBeyond32BitsFailsValidation()
    {
        QFETCH(qint64, code);
        int prompts = 0;
        SignInContext::shared().setSignInHandler([&prompts](const AINetwork::SignInPrompt &) { ++prompts; });
        // Written as text so that the number reaches the parser digit for digit.
        const QByteArray body = "{\"code\":" + QByteArray::number(code) + ",\"data\":{},\"msg\":\"odd\"}";
        QVERIFY(!AINetwork::ResultModal<AINetwork::AnyJson>::fromJson(body));
        const auto failure = AINetwork::validation(std::nullopt, 200, body);
        QVERIFY(failure);
        QCOMPARE(failure->kind, RequestError::Kind::decoding);
        // A prompt may be delivered later through the event loop, so the count of 0 is checked
        // only after a short wait.
        QTest::qWait(50);
        QCOMPARE(prompts, 0);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceCompletionTransport)
#include "tst_ServiceCompletionTransport.moc"
