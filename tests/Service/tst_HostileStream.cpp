// A hostile service on loopback (the fake service's long, endless and stalled replies) against the streamed
// answer: memory stays bounded, also while the parser lags behind the network, an answer ends at its text
// limit with everything before it, and a stall is a time-out, never a stop.
#include "Foundation/SerialQueue.h"
#include "Service/Stream/CompletionStream.h"
#include "FakeServiceProcess.h"
#include "ResidentMemory.h"
#include "StreamTestData.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace AINetwork;
using namespace StreamTestData;

namespace {
constexpr qint64 kMemoryBound = 300 * 1024 * 1024;
// What the reading may hold while the parser is held back: its own allowance and Qt's buffer, with room.
constexpr qint64 kHeldBackBound = 32 * 1024 * 1024;

// The first `characters` of the fake service's long answer (piece i reads "Line i of the long answer.", ten
// to a paragraph).
QString longAnswerText(qsizetype characters)
{
    QString text;
    for (int i = 0; text.size() < characters; ++i)
        text += QStringLiteral("Line %1 of the long answer.").arg(i) + QLatin1String(i % 10 == 9 ? "\n\n" : " ");
    text.truncate(characters);
    return text;
}
} // namespace

class tst_HostileStream : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;
    QNetworkAccessManager m_manager;
    SerialQueue m_queue{QStringLiteral("AppContext.queue")};
    QList<std::optional<StreamError>> m_checkedEnds;

    CompletionTransport transport()
    {
        CompletionTransport transport;
        transport.manager = &m_manager;
        transport.baseUrl = m_fake.baseUrl();
        transport.queue = &m_queue;
        transport.endCheck = [this](const std::optional<StreamError> &failure) {
            m_checkedEnds.append(failure);
        };
        return transport;
    }

    // The final answers of one stream, and the highest resident memory while it ran. With `heldBack`, the
    // parser's queue is held for the first 1.5 s (as a busy queue would be) and `heldBack` gets how much the
    // memory grew meanwhile.
    QList<CompletionText::ResultTextModel> run(qint64 *highest, const QString &prompt = QStringLiteral("x"),
                                               qint64 *heldBack = nullptr)
    {
        auto release = std::make_shared<QSemaphore>();
        const qint64 base = ResidentMemoryWatch::resident();
        std::unique_ptr<ResidentMemoryWatch> holding;
        // Ends the hold once, noting the growth while it lasted.
        auto endHold = [&] {
            if (!holding)
                return;
            *heldBack = holding->highest() - base;
            holding.reset();
            release->release();
        };
        QObject holdScope;
        if (heldBack) {
            m_queue.post([release] { release->tryAcquire(1, 20000); });
            // Past twice the bound the hold ends at once, so a fault fails the test without the machine's
            // memory.
            holding = std::make_unique<ResidentMemoryWatch>(base + 2 * kHeldBackBound, [&holdScope, endHold] {
                QTimer::singleShot(0, &holdScope, endHold);
            });
            QTimer::singleShot(1500, &holdScope, endHold);
        }
        QList<CompletionText::ResultTextModel> answers;
        CompletionText::RequestModal parameter;
        parameter.prompt = prompt;
        QPointer<CompletionStream> stream = streamRequest(
            {QStringLiteral("gpt-3.5")}, parameter,
            [&answers](const QList<CompletionText::ResultTextModel> &changes) {
                StreamParser::applyChanges(answers, changes);
            },
            transport());
        ResidentMemoryWatch watch(kMemoryBound, [stream] {
            if (stream)
                stream->cancel();
        });
        QSignalSpy ended(stream.data(), &CompletionStream::ended);
        if (!ended.wait(30000))
            qWarning("stream did not end");
        endHold();
        m_queue.drain();
        QCoreApplication::sendPostedEvents();
        *highest = watch.highest();
        return answers;
    }

    void streamScenario(const QJsonObject &hostile)
    {
        QJsonObject scenario{{"path", "/v1/completion/text"},
                             {"headers", QJsonObject{{"Content-Type", "text/event-stream"}}},
                             {"body", QString::fromUtf8(piece(QStringLiteral("gpt-3.5"), QStringLiteral("So far")))}};
        for (auto it = hostile.begin(); it != hostile.end(); ++it)
            scenario.insert(it.key(), it.value());
        m_fake.addScenario(scenario);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }

    void init()
    {
        m_fake.reset();
        m_checkedEnds.clear();
        m_manager.setTransferTimeout(60000);
    }

    // Each hostile reply ends the request at a limit, with the text before it kept and the answer saying
    // why it stopped: one event that never ends (no line break, ever) at the event's limit, an answer of
    // small events at the answer's text limit. Memory stays bounded, also while the parser is held back
    // and the service sends up to 256 MB a second.
    void hostileReplyIsCut_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("holdParser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ids");

        const QString fakeIds = QStringLiteral("fake-cid-1|%1|fake-mid-gpt-3.5|fake-req-1");
        QTest::newRow("endless event at a steady pace")
            << QJsonObject{{"path", "/v1/completion/text"},
                           {"body", QString::fromUtf8(piece(QStringLiteral("gpt-3.5"), QStringLiteral("So far")) +
                                                      "data:{\"code\":0,\"data\":{\"text\":\"")},
                           {"endless", QString(32 * 1024, QLatin1Char('e'))},
                           {"chunk_delay_ms", 1}}
            << QStringLiteral("x") << false << QStringLiteral("So far") << QStringLiteral("c1|%1|m-gpt-3.5|q-1");
        QTest::newRow("endless event, parser held back")
            << QJsonObject() << QStringLiteral("fake:endless-event") << true << QStringLiteral("So far") << fakeIds;
        const QString longAnswer = QStringLiteral("fake:long-answer:10000000"); // about 55 MB of events
        const QString limited = longAnswerText(StreamLimits().maxText);
        QTest::newRow("long answer") << QJsonObject() << longAnswer << false << limited << fakeIds;
        QTest::newRow("long answer, parser held back") << QJsonObject() << longAnswer << true << limited << fakeIds;
    }

    void hostileReplyIsCut()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(QString, prompt);
        QFETCH(bool, holdParser);
        QFETCH(QString, text);
        QFETCH(QString, ids);
        if (!scenario.isEmpty())
            m_fake.addScenario(scenario);
        qint64 highest = 0;
        qint64 heldBack = 0;
        QList<CompletionText::ResultTextModel> answers = run(&highest, prompt, holdParser ? &heldBack : nullptr);
        QVERIFY2(highest < kMemoryBound, qPrintable(QStringLiteral("%1 MB").arg(highest >> 20)));
        QVERIFY2(heldBack < kHeldBackBound, qPrintable(QStringLiteral("%1 MB while held back").arg(heldBack >> 20)));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().text.size(), text.size());
        QVERIFY(answers.first().text == text);
        answers.first().text = QStringLiteral("text");
        const QString error = QStringLiteral("done|error -200 ") + StreamParser::tooLongError().domain;
        QCOMPARE(summary(answers), QStringList{QStringLiteral("gpt-3.5|text|") + ids.arg(error)});
        QCOMPARE(m_checkedEnds.size(), 1);
        QVERIFY(m_checkedEnds.first() && m_checkedEnds.first()->code == QNetworkReply::UnknownContentError);
    }

    // No byte for the no-data limit: the open answer fails as a time-out, keeping its text; the end check
    // hears a time-out, not a cancel.
    void stallIsATimeOut()
    {
        m_manager.setTransferTimeout(3000);
        streamScenario({{"stall", true}});
        qint64 highest = 0;
        const QStringList answers = summary(run(&highest));
        const QString timedOut =
            QStringLiteral("error %1 The request timed out.").arg(int(QNetworkReply::TimeoutError));
        // A machine too loaded to bring even the first piece within the limit still ends in the time-out.
        QVERIFY2(answers == QStringList{"gpt-3.5|So far|c1|done|" + timedOut + "|m-gpt-3.5|q-1"} ||
                     answers == QStringList{"gpt-3.5|||done|" + timedOut},
                 qPrintable(answers.join(QLatin1Char(' '))));
        QCOMPARE(m_checkedEnds.size(), 1);
        QVERIFY(m_checkedEnds.first());
        QCOMPARE(m_checkedEnds.first()->code, int(QNetworkReply::TimeoutError));
    }
};

QTEST_GUILESS_MAIN(tst_HostileStream)
#include "tst_HostileStream.moc"
