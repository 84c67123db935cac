#include "FakeServiceProcess.h"
#include "ProgramLogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
// The processes whose environment holds `entry` (what the program started inherits it).
QStringList processesWith(const QByteArray &entry)
{
    QStringList found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(entry))
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        command.open(QIODevice::ReadOnly);
        found.append(pid + QLatin1Char(' ') + QString::fromLocal8Bit(command.readAll().replace('\0', ' ')));
    }
    return found;
}
} // namespace

// A desktop without a D-Bus session (a bare X server): the program runs without one, with the keyring
// off, and starts no bus of its own, nor the accessibility bus or a wallet that such a bus would start.
class tst_ProgramWithoutSessionBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsWithoutABusAndLeavesNothingRunning()
    {
        FakeServiceProcess service;
        QVERIFY(service.start());
        QTemporaryDir runtime; // holds no bus socket
        QVERIFY(
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        orbel.setProcessEnvironment(environment);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!readProgramLogs().isEmpty(), 20000);
        // Long enough for the windows, the tray and the accessibility bridge to have asked for a bus.
        QTest::qWait(4000);
        QCOMPARE(orbel.state(), QProcess::Running);

        ::kill(pid_t(orbel.processId()), SIGTERM);
        QVERIFY(orbel.waitForFinished(10000));
        QCOMPARE(orbel.exitCode(), 0);
        const QByteArray entry = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());
        QTRY_COMPARE_WITH_TIMEOUT(processesWith(entry), QStringList(), 3000);
        QVERIFY(
            readProgramLogs().contains(QLatin1String("no D-Bus session: running without one; the keyring is off")));
    }
};

QTEST_GUILESS_MAIN(tst_ProgramWithoutSessionBus)
#include "tst_ProgramWithoutSessionBus.moc"
