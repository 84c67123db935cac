// The real program against launches and peers that misbehave on its socket: whatever arrives, one Orbel
// runs and a later launch ends.
#include "FakeServiceProcess.h"
#include "ProgramLogs.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// An address of the program's route whose content has `length` characters: its debug line names the
// length.
QString routeUrl(int length)
{
    // Only `length` varies the size. Base64 turns 3 bytes into 4 characters, so 72 * 1024 = 73728
    // characters of content become 98304, plus a little for the JSON around them.
    const QByteArray payload =
        R"({"id":"-1000","content":")" + QByteArray(length, 'x') + R"(","location":"{{1,1},{2,2}}"})";
    return QStringLiteral("orbelAI://iscreen=") + QString::fromLatin1(payload.toBase64());
}

// The first program's standard error, where its debug lines go.
QString printedPath()
{
    return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/first-stderr.txt");
}

QString readPrinted()
{
    // The file is read afresh on each call, so the polling checks see what the program has written
    // since. A file that is not there yet counts as empty.
    QFile file(printedPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The tests send different lengths (11, 22, 33, 34, 44), so a line found in the shared output
// belongs to one launch.
QString receivedLine(int length)
{
    return QStringLiteral("..... recived = id -1000, content of %1 characters").arg(length);
}

struct Launch
{
    // Stays -1 when the program did not end by itself: it never started, crashed or ran out of
    // time. No check expects -1, so each of these fails the test.
    int exitCode = -1;
    QString errors;
};

// Blocks until the program ends, which is fine here because the first instance is another process
// and needs no event loop of the test. An empty `environment` means the test's own is inherited.
Launch launch(const QStringList &arguments, const QProcessEnvironment &environment = {},
              int timeoutMs = 15000)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORBEL_PROGRAM), arguments);
    // A launch that hangs is killed and waited for, so that it is gone before the next check; its
    // error output is dropped with it.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// SIGCONT goes first because a process halted by SIGSTOP does not act on SIGTERM until it
// continues. Calling this for a process that has ended does nothing, so `cleanupTestCase` may
// follow a test that already stopped `m_first`.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000))
        process.kill();
}

} // namespace

// The tests run in the order they are declared and share the one program in `m_first`.
// `foreignRuntimeFolderIsPassedOver` stops it for good, so a test that needs it running has to
// stand before that one.
class tst_OneOrbelPerUser : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_service;
    QProcess m_first;

    QString socketPath() const
    {
        return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Orbel/orbel.socket");
    }
    static int startedLines()
    {
        // Counted over the whole of the program's logs: a count that stays at 1 shows that no
        // later launch got as far as starting up.
        static const QRegularExpression started(QStringLiteral("\\] Orbel \\S+ started \r"));
        return int(readProgramLogs().count(started));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        // Set before the program starts, since a child takes its environment at that moment.
        qputenv("ORBEL_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
        // The descriptors of a usual desktop session, which a flood of connections would use up.
        m_first.setChildProcessModifier([] {
            // Runs in the child between fork and exec, so the limit binds the program alone and
            // the test keeps its own descriptors for the thousand sockets it opens.
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        m_first.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_first.setStandardErrorFile(printedPath());
        m_first.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(m_first.waitForStarted());
        // The log line and the socket need not appear in a fixed order, so both are awaited before
        // a test connects.
        QTRY_VERIFY_WITH_TIMEOUT(startedLines() == 1 && QFile::exists(socketPath()), 15000);
    }

    void cleanupTestCase() { stop(m_first); }

    void overlongUrlIsRefusedAndTheLaunchStillEnds()
    {
        // About 100 KB of address (one argument may not pass 128 KiB).
        const Launch second = launch({routeUrl(72 * 1024)});
        // A refusal is an answer too, so the launch ends with 0; exit code 1 is for a first
        // instance that stays silent.
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.errors.contains(QLatin1String("refused the address")), qPrintable(second.errors));
        QTRY_VERIFY(readProgramLogs().contains(QLatin1String("refused a message of")));
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(startedLines(), 1);
    }

    void launchGetsThroughAThousandIdleConnectionsAndASlowOne()
    {
        // The vector keeps the sockets open while the launch runs. Whether each one connected is
        // not checked, as the program may turn some away.
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 1000; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(socketPath());
            idle.back()->waitForConnected(1000);
        }
        QLocalSocket slow;
        slow.connectToServer(socketPath());
        slow.waitForConnected(1000);
        QByteArray head;
        // Announces 1000 bytes, then sends four and keeps the connection open, so the program is
        // left with a message that never completes.
        QDataStream(&head, QIODevice::WriteOnly) << qint32(1000);
        slow.write(head + "url\n");
        slow.flush();

        const Launch second = launch({routeUrl(11)});
        QCOMPARE(second.exitCode, 0);
        QTRY_VERIFY(readPrinted().contains(receivedLine(11)));
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(startedLines(), 1);
        QVERIFY(QFile::exists(socketPath()));
    }

    void launchGetsThroughAfterTheSocketWentAway()
    {
        // Only the socket file goes; the program keeps running. The launch has to hold out until
        // it listens again, and must not start as a new first instance in the gap.
        QVERIFY(QFile::remove(socketPath()));
        const Launch second = launch({routeUrl(22)});
        QCOMPARE(second.exitCode, 0);
        QTRY_VERIFY(readPrinted().contains(receivedLine(22)));
        QCOMPARE(startedLines(), 1);
    }

    void launchEndsWhenTheFirstDoesNotAnswer()
    {
        ::kill(pid_t(m_first.processId()), SIGSTOP);
        // No check stands between SIGSTOP and SIGCONT: a failing one would leave the test function
        // early, with the program still halted for the tests after it.
        const Launch second = launch({routeUrl(33)});
        ::kill(pid_t(m_first.processId()), SIGCONT);
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.errors.contains(QLatin1String("does not answer")), qPrintable(second.errors));
        QVERIFY(readProgramLogs().contains(QLatin1String("does not answer")));
        QCOMPARE(startedLines(), 1);
        // Once it runs again, it answers again, and never acts on the frame the launch that gave up left.
        QCOMPARE(launch({routeUrl(34)}).exitCode, 0);
        QTRY_VERIFY(readPrinted().contains(receivedLine(34)));
        QVERIFY(!readPrinted().contains(receivedLine(33)));
    }

    // A launch without the session's runtime folder (ssh, su, cron) finds no lock there, but the store's:
    // it ends with 1 and never opens the store.
    void launchFromAnotherRuntimeFolderEnds()
    {
        QTemporaryDir runtime;
        // Qt's permission digits stand for owner, user, group and other, so 0x7700 is mode 0700.
        QFile::setPermissions(runtime.path(), QFile::Permissions(0x7700));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Everything else is inherited, so this launch still meets the store that the first
        // program has locked.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const Launch second = launch({}, environment);
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.errors.contains(QLatin1String("Orbel is already running")), qPrintable(second.errors));
        QCOMPARE(startedLines(), 1);
        QCOMPARE(m_first.state(), QProcess::Running);
    }

    // Another user's folder where the shared runtime folder would be, with a lock and a socket of its own.
    void foreignRuntimeFolderIsPassedOver()
    {
        if (::getuid() != 0)
            QSKIP("making a folder of another user needs root");
        // The first program holds the store's lock, which would end the one started below before
        // it chose a folder.
        stop(m_first);
        QTemporaryDir temp;
        const QString foreign = temp.filePath(QStringLiteral("orbel-runtime-%1").arg(::getuid()));
        QVERIFY(QDir().mkpath(foreign + QStringLiteral("/Orbel")));
        QLockFile lock(foreign + QStringLiteral("/Orbel/orbel.lock"));
        // With the lock held and a server listening, this folder looks just like that of a running
        // Orbel: a program that accepted it would hand its address to `trap` and end.
        QVERIFY(lock.tryLock());
        QLocalServer trap;
        QVERIFY(trap.listen(foreign + QStringLiteral("/Orbel/orbel.socket")));
        for (const QString &path : {foreign, foreign + QStringLiteral("/Orbel")}) {
            // The owner changes only once the lock and socket are in place. Mode 0777 then leaves
            // the folders open, so it is not missing access that keeps the program out.
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
            QFile::setPermissions(path, QFile::Permissions(0x7777));
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // With no `XDG_RUNTIME_DIR`, the temporary folder decides where the shared runtime folder
        // is sought, which leads the program to `foreign`.
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        QProcess orbel;
        orbel.setProcessEnvironment(environment);
        orbel.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // Opening the file again empties it, so the lines of the stopped first program are gone.
        orbel.setStandardErrorFile(printedPath());
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {routeUrl(44)});
        QVERIFY(orbel.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(readPrinted().contains(receivedLine(44)), 15000);
        QCOMPARE(orbel.state(), QProcess::Running);
        // Checked after the address was handled, when the program has long made its choice of
        // folder.
        QVERIFY(!trap.hasPendingConnections());

        const QString own = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Orbel/runtime");
        QVERIFY(QFile::exists(own + QStringLiteral("/Orbel/orbel.socket")));
        // The mask leaves out the user digit, which repeats the owner's when the caller owns the
        // folder: 0x7700 becomes 0x7000.
        QCOMPARE(int(QFile::permissions(own) & QFile::Permissions(0x7077)), 0x7000); // 0700
        // A later launch finds it there.
        QCOMPARE(launch({}, environment).exitCode, 0);
        stop(orbel);
    }
};

QTEST_GUILESS_MAIN(tst_OneOrbelPerUser)
#include "tst_OneOrbelPerUser.moc"
