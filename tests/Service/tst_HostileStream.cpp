// A hostile service on loopback (the fake service's endless and stalled replies) against the streamed answer:
// memory stays bounded, and a stall is a time-out, never a stop.
#include "Foundation/SerialQueue.h"
#include "Service/Stream/CompletionStream.h"
#include "FakeServiceProcess.h"
#include "ResidentMemory.h"
#include "StreamTestData.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace AINetwork;
using namespace StreamTestData;

namespace {
constexpr qint64 kMemoryBound = 300 * 1024 * 1024;
}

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

    // The final answers of one stream, and the highest resident memory while it ran. Only the answers'
    // state and text length are kept, so the test adds nothing of its own to what is measured.
    QStringList run(qint64 *highest)
    {
        QList<CompletionText::ResultTextModel> answers;
        CompletionText::RequestModal parameter;
        parameter.prompt = QStringLiteral("x");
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
        m_queue.drain();
        QCoreApplication::sendPostedEvents();
        *highest = watch.highest();
        return summary(answers);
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

    // One event that never ends (no line break, ever) ends the request at the event's limit: the answer keeps
    // its text and says why it stopped.
    void endlessEventIsCut()
    {
        m_fake.addScenario({{"path", "/v1/completion/text"},
                            {"body", QString::fromUtf8(piece(QStringLiteral("gpt-3.5"), QStringLiteral("So far")) +
                                                       "data:{\"code\":0,\"data\":{\"text\":\"")},
                            {"endless", QString(32 * 1024, QLatin1Char('e'))},
                            {"chunk_delay_ms", 1}});
        qint64 highest = 0;
        const QStringList answers = run(&highest);
        QVERIFY2(highest < kMemoryBound, qPrintable(QStringLiteral("%1 MB").arg(highest >> 20)));
        QCOMPARE(answers, QStringList{QStringLiteral("gpt-3.5|So far|c1|done|error -200 ") +
                                      StreamParser::tooLongError().domain + QStringLiteral("|m-gpt-3.5|q-1")});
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
        const QStringList answers = run(&highest);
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
