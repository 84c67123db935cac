/*
 * Starts the program as a child process, waits until a settings file shows that it has come up,
 * ends it with a signal and then reads what it left on disk. The paths are built from the XDG
 * variables, which the child inherits, so that both sides look in the same places.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

// Runs the real program in this test's throwaway home: it logs, writes both settings stores and stops
// cleanly on SIGTERM.
class tst_OrbelStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsLogsWritesSettingsAndStopsOnSigterm()
    {
        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedChannels);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());

        const QString logs = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Orbel/logs");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString logFile = logs + QStringLiteral("/orbel_%1.log").arg(today);
        const QString group =
            qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/ORBELGROUP.AppContext.data.conf");
        // The settings file with content is the sign that the program is up; a signal sent sooner
        // could arrive before it is ready to handle one.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(group) && QFile(group).size() > 0, 10000);

        ::kill(pid_t(orbel.processId()), SIGTERM);
        QVERIFY(orbel.waitForFinished(10000));
        // A process killed by the signal itself would report CrashExit; NormalExit with code 0
        // means that it shut itself down.
        QCOMPARE(orbel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orbel.exitCode(), 0);

        QFile file(logFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(logFile));
        const QString text = QString::fromUtf8(file.readAll());
        // With MultilineOption, $ matches just before the line feed, so the carriage return has to
        // be spelled out.
        static const QRegularExpression line(QStringLiteral(
            R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[ALL\] \[[^:\]]+\.cpp:[^\]]*:\d+\] Orbel \S+ started \r&\r$)"),
                                             QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("] stopped \r&\r\n")));

        QFile settings(group);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("orbelVersion="));
        QVERIFY(!(QFile::permissions(group) & (QFile::ReadGroup | QFile::ReadOther)));
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/Orbel.conf")));
    }
};

QTEST_GUILESS_MAIN(tst_OrbelStart)
#include "tst_OrbelStart.moc"
