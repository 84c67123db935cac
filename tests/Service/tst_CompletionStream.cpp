/*
 * Sends stream requests over loopback HTTP and checks the answers they end with, together with the
 * calls made to the reply-code hooks. A test scripts the fake service if it needs a special reply,
 * takes a transport, adjusts it and passes it to run. That method starts the stream, applies each
 * set of changes to a copy of the answers and returns once the stream has ended and its queue is
 * empty. The hooks write into lists on the test object, which init clears before each row.
 */
#include "Foundation/SerialQueue.h"
#include "Service/Stream/CompletionStream.h"
#include "Service/Stream/StreamMessages.h"
#include "FakeServiceProcess.h"
#include "StreamTestData.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace AINetwork;
using namespace StreamTestData;

// The stream request against the fake service: real HTTP on loopback, the real serial queue.
class tst_CompletionStream : public QObject
{
    Q_OBJECT

    struct Run
    {
        // The whole answers after every call (each call hands on what changed).
        QList<QList<CompletionText::ResultTextModel>> calls;
        // Only the last snapshot counts; with no call at all the list is empty, so a comparison
        // fails instead of reading past the end.
        QStringList finalAnswers() const { return calls.isEmpty() ? QStringList() : summary(calls.last()); }
    };

    FakeServiceProcess m_fake;
    QNetworkAccessManager m_manager;
    SerialQueue m_queue{QStringLiteral("AppContext.queue")};
    // What the stream asked of the reply-code effects: "code N" for a bare code, "reply <body>" for a
    // reply check.
    QMutex m_reactionsMutex;
    QStringList m_reactions;
    // One entry for each call of endCheck; an empty optional means that the stream ended without a
    // failure.
    QList<std::optional<StreamError>> m_checkedEnds;

    // Each call returns a fresh transport, which a test may change before the run, for example its
    // manager or address. The pointers and the hooks refer to this test object, so a transport
    // must not be used after it.
    CompletionTransport transport()
    {
        CompletionTransport transport;
        transport.manager = &m_manager;
        transport.baseUrl = m_fake.baseUrl();
        transport.queue = &m_queue;
        // The outcome goes through the callback: a request with an empty error lets the stream go
        // on, and no request with an error stops it, as failuresBeforeTheReply shows. The given
        // request is const, so the header is added to a copy.
        transport.prepare = [](const QNetworkRequest &request, const CompletionTransport::Prepared &done) {
            QNetworkRequest prepared = request;
            prepared.setRawHeader("Authorization", "token-1");
            done(prepared, {});
        };
        // The lock keeps the list whole even if a hook is called from another thread than the
        // test's.
        transport.handleResultCode = [this](int code) {
            QMutexLocker lock(&m_reactionsMutex);
            m_reactions.append(QStringLiteral("code %1").arg(code));
        };
        transport.replyCheck = [this](const QByteArray &reply) {
            QMutexLocker lock(&m_reactionsMutex);
            m_reactions.append(QStringLiteral("reply ") + QString::fromUtf8(reply));
        };
        transport.endCheck = [this](const std::optional<StreamError> &failure) {
            m_checkedEnds.append(failure);
        };
        return transport;
    }

    static CompletionText::RequestModal request(const QString &prompt)
    {
        CompletionText::RequestModal parameter;
        parameter.prompt = prompt;
        parameter.from = QStringLiteral("chat");
        parameter.promptKey = QStringLiteral("none");
        return parameter;
    }

    // Starts a stream; `whileRunning` may act on it (cancel) before the end is awaited.
    Run run(const QStringList &models, const CompletionText::RequestModal &parameter,
            const CompletionTransport &transport,
            const std::function<void(CompletionStream *, Run &)> &whileRunning = {})
    {
        // The handler below writes into this local through a reference, so no call may still be
        // pending when the method returns. The drain at the end sees to that.
        Run result;
        // The guarded pointer becomes null if the stream is deleted while the test is still
        // waiting.
        QPointer<CompletionStream> stream = streamRequest(
            models, parameter,
            [&result](const QList<CompletionText::ResultTextModel> &changes) {
                // On the first call the index is -1, for which QList::value returns an empty list.
                // Later calls start from a copy of the newest snapshot.
                QList<CompletionText::ResultTextModel> answers = result.calls.value(result.calls.size() - 1);
                // A call brings only what changed, so the changes are merged into the copy. Stored
                // alone, they would lack the answers that stayed the same.
                StreamParser::applyChanges(answers, changes);
                result.calls.append(answers);
            },
            transport);
        // The spy must exist before whileRunning is called, because that function may run the
        // event loop and the stream could end inside it.
        QSignalSpy ended(stream.data(), &CompletionStream::ended);
        if (whileRunning)
            whileRunning(stream, result);
        // wait() reacts only to a new signal, so an end that was already recorded is looked for
        // first. A timeout merely warns; the caller's comparison then reports the missing result.
        if (ended.isEmpty() && !ended.wait(10000))
            qWarning("stream did not end");
        // The order matters: finishing the queued work may post events to this thread, and the
        // next line delivers them. The other way round, the last changes could be lost.
        m_queue.drain();
        QCoreApplication::sendPostedEvents();
        return result;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }

    void init()
    {
        m_fake.reset();
        m_reactions.clear();
        m_checkedEnds.clear();
    }

    void groupAnswerFromTheService()
    {
        CompletionText::RequestModal parameter = request(QStringLiteral("hi"));
        parameter.chatModels = QStringList{QStringLiteral("gpt-3.5"), QStringLiteral("claude")};
        parameter.search = true;
        const Run result = run(*parameter.chatModels, parameter, transport());

        const QString text = QStringLiteral("Here is what the fake service says to: hi");
        // The answers stand in the order of the requested models, whatever order their pieces
        // arrived in. Both carry the keywords because the search switch is on, and the fake uses
        // the prompt "hi" as keywords.
        QCOMPARE(result.finalAnswers(),
                 (QStringList{"gpt-3.5|" + text + "|fake-cid-1|done|fake-mid-gpt-3.5|fake-req-1|keywords hi",
                              "claude|" + text + "|fake-cid-1|done|fake-mid-claude|fake-req-1|keywords hi"}));
        // More than two calls show that the text was handed on while it arrived and not only at
        // the end.
        QVERIFY(result.calls.size() > 2);
        // The end is checked exactly once, for the request as a whole and not for each model.
        QCOMPARE(m_checkedEnds, QList<std::optional<StreamError>>{std::nullopt});
        QVERIFY(m_reactions.isEmpty());

        const QList<QJsonObject> sent = m_fake.requestsTo(QStringLiteral("/v1/completion/text"));
        // Two models still make one request; the service mixes their pieces into a single stream.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(sent.first().value("headers").toObject().value("authorization").toString(),
                 QStringLiteral("token-1"));
        QCOMPARE(QJsonDocument::fromJson(sent.first().value("body").toString().toUtf8()).object(),
                 parameter.toJson());
    }

    // Over HTTP, however the body is framed and paced, the answers read as the parser reads the body whole.
    void bodiesReadAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonArray>("splitAt");
        QTest::addColumn<QStringList>("reactions");
        const QByteArray lf = groupStream();
        // The numbers are positions at which the body is cut into parts. The pair 150 and 151
        // leaves a part of one byte, the hardest case for putting lines together again.
        QTest::newRow("paced, cut inside events")
            << lf << QJsonArray{7, 150, 151, 400, 777, 1000} << QStringList{"code 1122"};
        QByteArray crlf = lf;
        // Compact JSON holds no raw line break, so this changes the framing alone and leaves the
        // texts as they are.
        crlf.replace("\n", "\r\n");
        // The position is that of the first LF in the CR LF CR LF that ends an event. If the first
        // CR is at 200, the cut at 201 leaves CR in one part and LF in the next; the cut two
        // further on, at 203, does the same to the second pair.
        const int betweenCrAndLf = int(crlf.indexOf("\r\n\r\n") + 1);
        QTest::newRow("CR LF, cut between CR and LF")
            << crlf << QJsonArray{7, betweenCrAndLf, betweenCrAndLf + 2, 500} << QStringList{"code 1122"};
        // The connection closes normally (the whole body was sent) without the end marker.
        QTest::newRow("closed without end marker")
            << piece(QStringLiteral("gpt-3.5"), QStringLiteral("Half")) +
                   piece(QStringLiteral("gpt-4"), QStringLiteral("All"), QStringLiteral("c1"),
                         {{"done", true}})
            << QJsonArray() << QStringList();
    }

    void bodiesReadAsAWhole()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonArray, splitAt);
        QFETCH(QStringList, reactions);
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"body", QString::fromUtf8(body)},
                            {"split_at", splitAt},
                            {"chunk_delay_ms", splitAt.isEmpty() ? 0 : 20}});
        // The parser below gets the same list, since its order decides the order of the answers on
        // both sides.
        const QStringList models{QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4"),
                                 QStringLiteral("claude")};
        const Run result = run(models, request(QStringLiteral("x")), transport());
        // The reference reads the whole body in one go and finishes without a failure. If cutting
        // the body changed anything, the two results would differ.
        StreamParser reference(models);
        reference.feed(body);
        reference.finish({});
        QCOMPARE(result.finalAnswers(), summary(reference.answers()));
        QCOMPARE(m_reactions, reactions);
        // Agreement with the reference would not reveal a mistake common to both, so this case is
        // also compared with a fixed text. gpt-3.5 never got its done flag and fails with its text
        // kept.
        if (!body.contains("[DONE]"))
            QCOMPARE(result.finalAnswers().first(),
                     QStringLiteral("gpt-3.5|Half|c1|done|error -200 ...|m-gpt-3.5|q-1"));
    }

    void bareLoginError_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("HTTP 200") << 200;
        // An HTTP error status is no failure of the stream: its body is read like any other.
        QTest::newRow("HTTP 500") << 500;
    }

    void bareLoginError()
    {
        QFETCH(int, status);
        // The reply is one plain JSON object, not a stream of events, so no model has received any
        // text when the error is found.
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"status", status},
                            {"json", QJsonObject{{"code", 608}, {"msg", "login"}}}});
        const Run result = run({QStringLiteral("gpt-3.5"), QStringLiteral("claude")},
                               request(QStringLiteral("x")), transport());
        // Text and cid are empty, hence the three bars. The error goes to each requested model,
        // and the message is the client's own, not the "login" that was sent.
        const QString failed = QStringLiteral("|||done|error 608 ") + loginRequiredMessage();
        QCOMPARE(result.finalAnswers(), (QStringList{"gpt-3.5" + failed, "claude" + failed}));
        // One reply, one check (which applies its code).
        QCOMPARE(m_reactions, QStringList{R"(reply {"code":608,"msg":"login"})"});
    }

    void scriptedFailures_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("reactions");
        const QString words = QStringLiteral("Here is what the fake service says to: ");
        // The error concerns gpt-3.5 alone: it keeps "Here" and stops, while claude is read to its
        // end. An error inside a piece is passed on as a bare code.
        QTest::newRow("error piece for one model")
            << "fake:error-piece"
            << QStringList{"gpt-3.5|Here|fake-cid-1|done|error 608 " + loginRequiredMessage() +
                               "|fake-mid-gpt-3.5|fake-req-1",
                           "claude|" + words + "fake:error-piece|fake-cid-1|done|fake-mid-claude|fake-req-1"}
            << QStringList{"code 608"};
        // Here the envelope itself carries the error, so both unfinished answers fail with the
        // text they have so far. The whole envelope goes to the reply check, and no bare code is
        // reported.
        QTest::newRow("error envelope")
            << "fake:error-envelope"
            << QStringList{"gpt-3.5|Here is|fake-cid-1|done|error 1101 busy|fake-mid-gpt-3.5|fake-req-1",
                           "claude|Here is|fake-cid-1|done|error 1101 busy|fake-mid-claude|fake-req-1"}
            << QStringList{R"(reply {"code":1101,"data":null,"msg":"busy"})"};
    }

    void scriptedFailures()
    {
        QFETCH(QString, prompt);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, reactions);
        // The prompt selects the failure in the fake, so no scenario is added here.
        CompletionText::RequestModal parameter = request(prompt);
        parameter.chatModels = QStringList{QStringLiteral("gpt-3.5"), QStringLiteral("claude")};
        const Run result = run(*parameter.chatModels, parameter, transport());
        QCOMPARE(result.finalAnswers(), answers);
        QCOMPARE(m_reactions, reactions);
    }

    void connectionCutAfterText()
    {
        const QByteArray stream =
            piece(QStringLiteral("gpt-3.5"), QStringLiteral("Half")) +
            piece(QStringLiteral("claude"), QStringLiteral("Whole"), QStringLiteral("c1"), {{"done", true}}) +
            piece(QStringLiteral("gpt-3.5"), QStringLiteral(" an answer"));
        // The cut falls three bytes into the last event, after "dat", and the connection is
        // dropped once the first part is out. The fragment must not add to the text, which stays
        // "Half".
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"body", QString::fromUtf8(stream)},
                            {"split_at", QJsonArray{int(stream.lastIndexOf("data:") + 3)}},
                            {"chunk_delay_ms", 100},
                            {"abort_after_parts", 1}});
        const Run result = run({QStringLiteral("gpt-3.5"), QStringLiteral("claude")},
                               request(QStringLiteral("x")), transport());
        const QList<CompletionText::ResultTextModel> last = result.calls.last();
        QCOMPARE(last.at(0).text, QStringLiteral("Half"));
        QVERIFY(last.at(0).done);
        // Qt reports a body cut inside an HTTP chunk either as a closed connection or as a normal end;
        // both leave the unfinished answer failed.
        QVERIFY2(last.at(0).error && !last.at(0).error->domain.isEmpty(), qPrintable(summary(last.at(0))));
        // claude was done before the connection broke, so the failure does not touch it.
        QCOMPARE(summary(last.at(1)), QStringLiteral("claude|Whole|c1|done|m-claude|q-1"));
    }

    void cancelBeforeAnyText()
    {
        // The reply is held back for three seconds, so the cancel after 100 ms comes before any
        // byte of it.
        m_fake.addScenario(
            {{"path", "/v1/completion/text"}, {"body", "data:[DONE]\n\n"}, {"delay_ms", 3000}});
        const Run result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), transport(),
                               [](CompletionStream *stream, Run &) {
                                   // The stream is also the timer's context, so the call is
                                   // dropped if the stream is deleted first.
                                   QTimer::singleShot(100, stream, &CompletionStream::cancel);
                               });
        // With no text to keep, a cancelled answer ends with an error. Compare
        // cancelAfterTextIsACleanStop, where it does not.
        QCOMPARE(result.finalAnswers(), QStringList{"gpt-3.5|||done|error 5 Request explicitly cancelled."});
        // The failure is the one change handed on; no empty answer comes before it.
        QCOMPARE(result.calls.size(), 1);
    }

    // The manager's transfer timeout is no cancel: an answer cut by it fails as timed out, its text kept.
    void timeoutIsAFailureNotAStop()
    {
        const QByteArray stream = piece(QStringLiteral("gpt-3.5"), QStringLiteral("Partial")) +
                                  piece(QStringLiteral("gpt-3.5"), QStringLiteral(" rest"));
        // The search starts at 10 to skip the "data:" at position 0, so the cut lies exactly
        // between the two events. The first arrives at once, the second would follow three seconds
        // later.
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"body", QString::fromUtf8(stream)},
                            {"split_at", QJsonArray{int(stream.indexOf("data:", 10))}},
                            {"chunk_delay_ms", 3000}});
        QNetworkAccessManager impatient;
        // The limit of 300 ms lies well below the pause of 3000 ms, so it runs out after "Partial"
        // and before " rest".
        impatient.setTransferTimeout(300);
        CompletionTransport access = transport();
        // Only this run uses the impatient manager. It is a local of the test and outlives the
        // stream, since run returns after the end.
        access.manager = &impatient;
        const Run result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), access);
        const CompletionText::ResultTextModel answer = result.calls.last().first();
        QCOMPARE(answer.text, QStringLiteral("Partial"));
        QVERIFY(answer.done);
        QVERIFY(answer.error);
        QCOMPARE(answer.error->code, int(QNetworkReply::TimeoutError));
        // The flag marks the failure as one of the connection, as it does for the refused
        // connection in failuresBeforeTheReply.
        QVERIFY(answer.error->connection);
    }

    void cancelAfterTextIsACleanStop()
    {
        const QByteArray stream = piece(QStringLiteral("gpt-3.5"), QStringLiteral("Partial")) +
                                  piece(QStringLiteral("gpt-3.5"), QStringLiteral(" rest"));
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"body", QString::fromUtf8(stream)},
                            {"split_at", QJsonArray{int(stream.indexOf("data:", 10))}},
                            {"chunk_delay_ms", 3000}});
        const Run result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), transport(),
                               [](CompletionStream *running, Run &progress) {
                                   // Waiting for the first change makes sure that there is text to
                                   // keep. The macro runs the event loop; if it fails it leaves
                                   // only this lambda, and run goes on to wait for the end.
                                   QTRY_VERIFY_WITH_TIMEOUT(!progress.calls.isEmpty(), 5000);
                                   running->cancel();
                               });
        // The answer is done and has no error part: the text received before the stop counts as
        // the answer.
        QCOMPARE(result.finalAnswers(), QStringList{"gpt-3.5|Partial|c1|done|m-gpt-3.5|q-1"});
    }

    void failuresBeforeTheReply()
    {
        // The token adapter refuses the request: only the text after its last "error:" is kept.
        CompletionTransport refused = transport();
        // No request is handed back, only an error, so the stream has to end without touching the
        // network.
        refused.prepare = [](const QNetworkRequest &, const CompletionTransport::Prepared &done) {
            done(std::nullopt, {QStringLiteral("Request adaptation failed with error: uninit"), 3});
        };
        Run result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), refused);
        // The text after "error:" keeps its leading space, which is why two spaces stand before
        // "uninit".
        QCOMPARE(result.finalAnswers(), QStringList{"gpt-3.5|||done|error 3  uninit"});
        // The fake must not have seen the request. This is checked before the second run, which
        // goes to another address.
        QVERIFY(m_fake.requestsTo(QStringLiteral("/v1/completion/text")).isEmpty());

        // Nobody listens: the system's description of the failure and its code.
        CompletionTransport closed = transport();
        closed.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1/api"));
        result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), closed);
        QCOMPARE(result.finalAnswers(),
                 QStringList{QStringLiteral("gpt-3.5|||done|error %1 Connection refused")
                                 .arg(int(QNetworkReply::ConnectionRefusedError))});
        // The end check receives the same error that the answer shows. Two runs have added to this
        // list by now, so the last entry is the one to compare.
        QCOMPARE(m_checkedEnds.last(), result.calls.last().first().error);
        QVERIFY(result.calls.last().first().error->connection);
    }

    void managerGoneEndsTheStream()
    {
        m_fake.addScenario(
            {{"path", "/v1/completion/text"}, {"body", "data:[DONE]\n\n"}, {"delay_ms", 3000}});
        // The manager has no parent and is deleted by the timer below while the stream is waiting,
        // so nothing after the run may use it.
        auto *manager = new QNetworkAccessManager;
        CompletionTransport access = transport();
        access.manager = manager;
        const Run result = run({QStringLiteral("gpt-3.5")}, request(QStringLiteral("x")), access,
                               [manager](CompletionStream *, Run &) {
                                   QTimer::singleShot(100, manager, &QObject::deleteLater);
                               });
        // The stream must still announce its end when its manager disappears; otherwise run would
        // wait for its full ten seconds. The answer gets an error of its own and not the one used
        // for a cancel.
        QCOMPARE(result.finalAnswers(), QStringList{"gpt-3.5|||done|error -200 session Invalidated"});
    }
};

QTEST_GUILESS_MAIN(tst_CompletionStream)
#include "tst_CompletionStream.moc"
