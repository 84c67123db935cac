/*
 * Puts a damaged file, a folder or a symbolic link where the settings file belongs, then lets a
 * SettingsStore open the path, change a key and synchronize. Each test announces the one warning
 * it expects before the store is constructed, and afterwards looks at the disk itself: the path
 * must be usable again and exactly one Orbel.conf.damaged-* entry must stand beside it. The static
 * helpers go to the disk directly, so the store is not checked by its own code.
 */
#include "Foundation/Settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What a settings file may meet on disk, and that nothing of a damaged one is lost.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // QVERIFY returns from this helper only: a failed open marks the test as failed, but the
    // caller carries on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // QDir::System matters here: Qt lists a link whose target is missing only with that filter, so
    // without it the dangling rows would find nothing set aside.
    static QStringList setAside(const QDir &dir)
    {
        return dir.entryList({QStringLiteral("Orbel.conf.damaged-*")},
                             QDir::AllEntries | QDir::System | QDir::Hidden);
    }

private Q_SLOTS:
    void damagedFileIsKeptAsideAndDefaultsUsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unclosed section") << QByteArray("[General]\nkey=1\n[unterminated\nx=2\n");
        // The length is given because QByteArray would otherwise stop at the first NUL, which here
        // is the very first byte, and the row would test an empty file.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x00garbage", 13);
        QTest::newRow("not UTF-8") << QByteArray("[General]\nname=\xff\xfe\xfd\n");
    }
    void damagedFileIsKeptAsideAndDefaultsUsed()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orbel.conf"));
        write(path, bytes);
        // Must come before the store is made; a message announced here that never arrives fails
        // the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept as .*damaged-\\d{8}-\\d{6}")));
        {
            SettingsStore store(path);
            // The first row does hold key=1, so getting the default 7 shows that the readable part
            // of a damaged file is not used either.
            QCOMPARE(store.intValue(QStringLiteral("key"), 7), 7);
            store.setValue(QStringLiteral("key"), 3);
            store.synchronize();
        }
        const QStringList aside = setAside(QDir(dir.path()));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(read(dir.filePath(aside.first())), bytes);
        QCOMPARE(SettingsStore(path).intValue(QStringLiteral("key")), 3);
        // 0x0077 covers Qt's read, write and execute flags for group and others; none of them may
        // be set on the new file.
        QCOMPARE(QFile::permissions(path) & QFile::Permissions(0x0077), QFile::Permissions());
    }

    void folderAtThePathIsReportedAndSetAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orbel.conf"));
        // The subfolder makes the folder non-empty, so the last check can tell that it was moved
        // whole and not replaced.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a file - kept as")));
        SettingsStore store(path);
        store.setValue(QStringLiteral("key"), 5);
        store.synchronize();
        QVERIFY(QFileInfo(path).isFile());
        const QStringList aside = setAside(QDir(dir.path()));
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo::exists(dir.filePath(aside.first()) + QStringLiteral("/inside")));
    }

    // A link at the settings path is never written through, wherever it leads (even to a settings file in
    // the home folder): it is set aside like a damaged file, and a dangling one never makes a file elsewhere.
    void linksAreNeverFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("targetInHome");
        QTest::newRow("dangling, outside") << false << false;
        QTest::newRow("dangling, in home") << false << true;
        QTest::newRow("existing, outside") << true << false;
        QTest::newRow("existing, in home") << true << true;
    }
    void linksAreNeverFollowed()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, targetInHome);
        QTemporaryDir outside; // under the temporary folder, which is not the user's
        QVERIFY(!outside.path().startsWith(QDir::homePath()));
        QTemporaryDir home(QDir::homePath() + QStringLiteral("/links-XXXXXX"));
        QTemporaryDir settings;
        const QString target = (targetInHome ? home : outside).filePath(QStringLiteral("target.conf"));
        if (targetExists)
            write(target, "[General]\nkept=1\n");
        const QString path = settings.filePath(QStringLiteral("Orbel.conf"));
        // Making a link succeeds whether or not its target exists, which is what the dangling rows
        // rely on.
        QVERIFY(QFile::link(target, path));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a link")));
        SettingsStore store(path);
        store.setValue(QStringLiteral("key"), 9);
        store.synchronize();

        QVERIFY(!QFileInfo(path).isSymLink());
        // read() gives empty bytes for a missing file, so this holds for the dangling rows too;
        // the next check is the one that shows no target was created.
        QVERIFY(!read(target).contains("key=9"));
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QVERIFY(read(target).contains("kept=1"));
        QCOMPARE(setAside(QDir(settings.path())).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
