/*
 * Starts the built program as a child process and judges it from outside, by its exit codes, log,
 * captured stderr, settings, store files and their permissions. Paths are built from the XDG_*
 * variables, which must therefore be set for the test and are inherited by the child. The three
 * tests share one home and run in the order they are declared. The second needs the store that the
 * first leaves behind, and the third replaces that store with garbage, so it has to come last.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

// Runs the real program in this test's throwaway home: it logs, writes both settings stores and stops
// cleanly on SIGTERM.
class tst_OrbelStart : public QObject
{
    Q_OBJECT
    static QString readAll(const QString &path)
    {
        // A file that cannot be opened reads as an empty string, so a polling check may begin
        // before the program has created it.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void startsLogsWritesSettingsAndStopsOnSigterm()
    {
        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // Stderr goes to a file of its own so that it can be polled while the program runs; stdout
        // passes through to the test's.
        const QString printed = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/orbel-stderr.txt");
        orbel.setStandardErrorFile(printed);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());

        const QString logs = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Orbel/logs");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString logFile = logs + QStringLiteral("/orbel_%1.log").arg(today);
        const QString group = qEnvironmentVariable("XDG_CONFIG_HOME") +
                              QStringLiteral("/Kestrune/ORBELGROUP.AppContext.data.conf");
        // Waits for content, not just for the file: the first instance must be this far along
        // before others are launched against it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(group) && QFile(group).size() > 0, 10000);

        // A second launch hands its URL to the first and quits; one without URL asks for a reopen.
        const QByteArray payload(R"({"id":"-1000","content":"hi","location":"{{1,1},{2,2}}"})");
        QProcess second;
        // The URL carries the JSON as base64. Its id, -1000, is what the first instance's stderr
        // has to show further down.
        second.start(QStringLiteral(ORBEL_PROGRAM),
                     {QStringLiteral("orbelAI://iscreen=") + QString::fromLatin1(payload.toBase64())});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QProcess third;
        third.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(
            readAll(logFile).contains(QStringLiteral("GAEvent property sidebar_dockClick_open")),
            qPrintable(readAll(logFile)), 10000);
        // The route's debug line is printed, not logged.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(printed).contains(QStringLiteral("..... recived = id -1000")),
                                 10000);
        // Has to follow the wait for the printed line: until the route has run, its absence from
        // the log would prove nothing.
        QVERIFY(!readAll(logFile).contains(QStringLiteral("recived")));

        ::kill(pid_t(orbel.processId()), SIGTERM);
        QVERIFY(orbel.waitForFinished(10000));
        // A process ended by an unhandled SIGTERM reports CrashExit, so NormalExit shows that the
        // program caught the signal and left by itself.
        QCOMPARE(orbel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orbel.exitCode(), 0);

        // Read only after the process has ended, since the line about stopping is written on the
        // way out.
        QFile file(logFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(logFile));
        const QString text = QString::fromUtf8(file.readAll());
        // MultilineOption lets ^ and $ match at every line of the log. The second bracket takes
        // file, function and line number, and its middle part may hold colons, so
        // [main.cpp:A::b:12] matches. The entry closes with \r&\r right before the newline.
        static const QRegularExpression line(
            QStringLiteral(
                R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[ALL\] \[[^:\]]+\.cpp:[^\]]*:\d+\] Orbel \S+ started \r&\r$)"),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("] stopped \r&\r\n")));

        QFile settings(group);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("orbelVersion="));
        QVERIFY(!(QFile::permissions(group) & (QFile::ReadGroup | QFile::ReadOther)));
        QVERIFY(
            QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/Orbel.conf")));
    }

    // After the run above: what it left is opened up to others, as an older build left it, and a stale
    // log of another day lies beside; the next run narrows them all, and what it makes is private too.
    void personalFilesAreTheUsersAlone()
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune");
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kestrune");
        const QString store = data + QStringLiteral("/KestruneMacOS.sqlite");
        const QString logs = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Orbel/logs");
        const QString oldLog =
            logs + QStringLiteral("/orbel_%1.log")
                       .arg(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        // Fails here when the first test has not run, as nothing in this one creates the store
        // beforehand.
        QVERIFY(QFile::exists(store));
        QFile(oldLog).open(QIODevice::WriteOnly);
        // The hex digits of QFile::Permissions stand for owner, user, group and others, so octal
        // 0644 is written with its first digit twice: 0x6644.
        const auto open = QFile::Permissions(0x6644);   // 0644
        const auto folder = QFile::Permissions(0x7755); // 0755
        for (const QString &file : {store, oldLog, config + QStringLiteral("/Orbel.conf")})
            QVERIFY(QFile::setPermissions(file, open));
        for (const QString &dir : {config, data, logs})
            QVERIFY(QFile::setPermissions(dir, folder));

        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedChannels);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());
        // SQLite keeps a -wal file beside a database in use in WAL mode, so its appearance tells
        // that the store has been opened.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(store + QStringLiteral("-wal")), 10000);

        // Masks the group and others digits: 0x6644 & 0x0077 leaves 0x0044 and fails the check,
        // 0x6600 leaves zero and passes.
        const auto others = QFile::Permissions(0x0077);
        // Kept as a list of its own because these three must exist, while other listed files may
        // vanish before they are checked.
        const QStringList storeFiles{store, store + QStringLiteral("-wal"), store + QStringLiteral("-shm")};
        QStringList files = storeFiles;
        for (const QString &name : QDir(logs).entryList(QDir::Files))
            files.append(logs + QLatin1Char('/') + name);
        for (const QString &name : QDir(config).entryList(QDir::Files))
            files.append(config + QLatin1Char('/') + name);
        // Without this, a run that deleted the old log would pass, since the permission check
        // skips files that are gone.
        QVERIFY(files.contains(oldLog));
        for (const QString &path : storeFiles)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // A settings lock file may come and go between the listing and the check.
        for (const QString &path : std::as_const(files))
            QVERIFY2(!QFileInfo::exists(path) || !(QFile::permissions(path) & others), qPrintable(path));
        for (const QString &dir : {config, data, logs})
            QVERIFY2(!(QFile::permissions(dir) & others), qPrintable(dir));

        ::kill(pid_t(orbel.processId()), SIGTERM);
        // The program must be gone before the next test removes and rewrites the store files.
        QVERIFY(orbel.waitForFinished(10000));
    }

    // A store that cannot be opened: the program says why, and a stop request still ends it while the
    // message is on screen.
    void unreadableStoreShowsWhyAndStillStopsOnSigterm()
    {
        const QString store =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kestrune/KestruneMacOS.sqlite");
        QDir().mkpath(QFileInfo(store).absolutePath());
        // The side files go too, as they belong to the database that is being replaced.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(store + suffix);
        QFile garbage(store);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The text matters: SQLite takes an empty file for a new database, but refuses one whose
        // start is not its header.
        garbage.write("this is no database at all, just some text....");
        garbage.close();

        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedChannels);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());
        const QString logFile = qEnvironmentVariable("XDG_STATE_HOME") +
                                QStringLiteral("/Orbel/logs/orbel_%1.log")
                                    .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(logFile).contains(QStringLiteral("file is not a database")),
                                  qPrintable(readAll(logFile)), 10000);
        QTest::qWait(300); // the message box is up
        // Still running after the error, so the end that follows is due to the signal and not to
        // the failed start.
        QCOMPARE(orbel.state(), QProcess::Running);
        ::kill(pid_t(orbel.processId()), SIGTERM);
        // The result is kept and checked last: a failing QVERIFY returns at once, which would
        // leave the process running and the garbage store in place for a later run.
        const bool ended = orbel.waitForFinished(10000);
        if (!ended)
            orbel.kill();
        QFile::remove(store);
        QVERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(tst_OrbelStart)
#include "tst_OrbelStart.moc"
