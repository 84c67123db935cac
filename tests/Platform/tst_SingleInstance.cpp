/*
 * Plays the first instance of a folder on the test's thread and lets later launches and raw
 * sockets talk to it. The first takes the lock and listens; a launch that finds the lock taken
 * sends its address and learns whether it was delivered, refused or left without an answer. On the
 * socket a frame is a size, a send time and the message; the answer is `A` for taken or `R` for
 * refused, after which the connection closes. The first instance works only while this thread's
 * event loop runs, so results are polled for.
 */
#include "Platform/SingleInstance.h"

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using Handover = SingleInstance::Handover;

// The first instance answers on this thread's event loop, so a later launch runs on a thread of its own.
static Handover launch(const QString &folder, const QString &url,
                       int waitMs = SingleInstance::kHandoverWaitMs)
{
    // The instance is created, used and destroyed inside the worker, which keeps its socket on one
    // thread. The arguments are captured by value, so the worker depends on nothing of the
    // caller's.
    std::future<Handover> result = std::async(std::launch::async, [folder, url, waitMs] {
        return SingleInstance(folder).sendToPrimary(url, waitMs);
    });
    // The zero wait only asks whether the worker is done; `qWait` runs the event loop in between.
    // Going straight to `get` would block the thread that has to answer, and the launch would end
    // in `noAnswer`.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return result.get();
}

// A frame's head: the message's size and when it was sent, `ageMs` ago.
static QByteArray frameHead(qint32 size, qint64 ageMs = 0)
{
    // The argument types fix the layout: 4 bytes of size, then 8 of milliseconds, 12 in all.
    // Another integer type here would shift what the receiver reads.
    QByteArray head;
    QDataStream(&head, QIODevice::WriteOnly) << size << qint64(QDateTime::currentMSecsSinceEpoch() - ageMs);
    return head;
}

class tst_SingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceHandsOverItsUrlOrAReopen()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QVERIFY((QFile::permissions(first.socketPath()) & (QFile::ReadOther | QFile::WriteOther)) == 0);
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

        // This short-lived instance fails to get the lock and is destroyed at once; the handover
        // after it shows that the first one's lock and socket survive that.
        QVERIFY(!SingleInstance(dir.path()).tryBecomePrimary());
        QCOMPARE(launch(dir.path(), QStringLiteral("orbelAI://iscreen=abc")), Handover::delivered);
        QTRY_COMPARE(urls.count(), 1);
        QCOMPARE(urls.first().first().toString(), QStringLiteral("orbelAI://iscreen=abc"));
        // Without an address the launch asks for a reopen, which comes out as a signal of its own
        // and not as an empty url.
        QCOMPARE(launch(dir.path(), QString()), Handover::delivered);
        QTRY_COMPARE(reopens.count(), 1);
    }

    void overlongMessagesAreRefusedWithAnAnswer()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        // One call covers one message and fails the test if it never comes, hence the second call
        // before the second refusal.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a message of")));
        QCOMPARE(launch(dir.path(), QString(100 * 1024, QLatin1Char('a'))), Handover::refused);

        // A peer that announces a huge frame and sends it anyway is answered and cut off.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a message of")));
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        // Announces 104857600 bytes but sends 65536, so the refusal has to come from the announced
        // size, without waiting for the rest.
        socket.write(frameHead(100 * 1024 * 1024) + QByteArray(64 * 1024, 'x'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        // Read after the disconnect, when the answer is complete; received bytes stay readable in
        // the closed socket.
        QCOMPARE(socket.readAll(), QByteArray("R"));
        QCOMPARE(urls.count(), 0);
    }

    // A frame older than a launch waits was left by a launch that gave up (the first instance was stopped
    // meanwhile): it is dropped, never acted on.
    void staleFramesAreDropped_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("taken");
        QTest::newRow("just sent") << qint64(0) << true;
        // One second to either side of the limit leaves room for the time that passes between
        // stamping the frame and judging it.
        QTest::newRow("within the wait") << qint64(SingleInstance::kHandoverWaitMs - 1000) << true;
        QTest::newRow("after the wait") << qint64(SingleInstance::kHandoverWaitMs + 1000) << false;
    }
    void staleFramesAreDropped()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        // Expected for the stale row only: announcing a warning that never comes would fail the
        // other two.
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped a message")));
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        const QByteArray message = "url\norbelAI://late";
        socket.write(frameHead(qint32(message.size()), ageMs) + message);
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), QByteArray(taken ? "A" : "R"));
        QCOMPARE(urls.count(), taken ? 1 : 0);
    }

    void silentAndSlowPeersAreCutAtTheDeadline()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QLocalSocket silent;
        QLocalSocket slow;
        for (QLocalSocket *peer : {&silent, &slow}) {
            peer->connectToServer(first.socketPath());
            QVERIFY(peer->waitForConnected(2000));
        }
        const QByteArray message = "url\norbelAI://slow";
        // Sends the head and `url`, 3 of the message's 18 bytes. The 15 left go out one every 300
        // ms and would take 4.5 s, so the peer is never silent for long, yet a steady trickle must
        // not put the deadline off.
        slow.write(frameHead(qint32(message.size())) + message.left(3));
        QElapsedTimer clock;
        clock.start();
        // They hold the first instance up in nothing: a launch gets through meanwhile.
        QCOMPARE(launch(dir.path(), QStringLiteral("orbelAI://fast")), Handover::delivered);
        for (int i = 3; i < message.size() && slow.state() == QLocalSocket::ConnectedState; ++i) {
            slow.write(message.mid(i, 1));
            QTest::qWait(300);
        }
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 5000);
        QTRY_COMPARE(slow.state(), QLocalSocket::UnconnectedState);
        // The clock starts after both peers have connected, so their deadline may have begun a
        // little earlier; the 100 ms allow for that.
        QVERIFY(clock.elapsed() >= SingleInstance::kConnectionDeadlineMs - 100);
        // The single url is the fast launch's: the slow message was cut before it was whole.
        QCOMPARE(urls.count(), 1);
        QCOMPARE(urls.first().first().toString(), QStringLiteral("orbelAI://fast"));
    }

    void connectionsBeyondTheCapAreClosedAtOnce()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("connections from other")));
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < SingleInstance::kMaxConnections + 10; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(first.socketPath());
            // Connecting succeeds for the surplus ten as well, as the system queues them; the
            // first instance gets to close them when the poll below runs the event loop.
            QVERIFY(idle.back()->waitForConnected(2000));
        }
        // Exactly ten, while the others are still held. Once the deadline passes those close too
        // and the count goes beyond ten, so the poll has to catch it before then.
        QTRY_VERIFY(std::count_if(idle.begin(), idle.end(), [](const auto &socket) {
                        return socket->state() == QLocalSocket::UnconnectedState;
                    }) == 10);
        // Once the deadline frees the places, a launch gets in (it keeps trying until then).
        QCOMPARE(launch(dir.path(), QStringLiteral("orbelAI://after")), Handover::delivered);
    }

    void serverListensAgainWhenItsSocketGoes()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stopped; listening again")));
        // The lock stays with the first instance, so only the way to reach it is gone. The launch
        // keeps trying until the socket is back.
        QVERIFY(QFile::remove(first.socketPath()));
        QCOMPARE(launch(dir.path(), QStringLiteral("orbelAI://again")), Handover::delivered);
        QTRY_COMPARE(urls.count(), 1);
    }

    void lockHeldButNoAnswerGivesUpAfterTheWait()
    {
        QTemporaryDir dir;
        // Takes the lock file a `SingleInstance` of this folder would use, with nobody listening
        // beside it: to `second` this is a first instance that never answers.
        QLockFile held(dir.filePath(QStringLiteral("orbel.lock")));
        QVERIFY(held.tryLock());
        SingleInstance second(dir.path());
        QVERIFY(!second.tryBecomePrimary());
        QElapsedTimer clock;
        clock.start();
        // Called on this thread, unlike in `launch`, because nothing here has to answer it.
        QCOMPARE(second.sendToPrimary(QStringLiteral("orbelAI://x"), 600), Handover::noAnswer);
        // Shows that it kept trying for the 600 ms instead of giving up at the first failed
        // connection; 50 ms are left for timer inaccuracy.
        QVERIFY(clock.elapsed() >= 550);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
