#include "Platform/XdgAutostartEntry.h"

#include "StubLoginHelper.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_XdgAutostartEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryAppearsAndDisappearsWithTheSwitch()
    {
        // tests/isolate gives this process its own XDG_CONFIG_HOME.
        StubLoginHelper helper;
        XdgAutostartEntry entry(helper.path());
        QVERIFY(entry.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                            QStringLiteral("/autostart/")));
        QVERIFY(!entry.isEnabled());
        QVERIFY(entry.setEnabled(true));
        QVERIFY(entry.isEnabled());
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY2(text.contains("Exec=" + XdgAutostartEntry::quotedExec(helper.path()).toUtf8() + "\n"),
                 text.constData());
        file.close();
        QVERIFY(entry.setEnabled(false));
        QVERIFY(!QFile::exists(entry.filePath()));
        QVERIFY(entry.setEnabled(false)); // already off
    }

    // "Enabled" means something starts at login: the entry names our helper, is not hidden, and the helper
    // exists.
    void enabledOnlyWhenTheEntryWouldStartTheHelper_data()
    {
        QTest::addColumn<QByteArray>("change"); // what is done to the entry after it was written
        QTest::addColumn<bool>("enabled");
        QTest::newRow("as written") << QByteArray() << true;
        QTest::newRow("hidden") << QByteArray("hide") << false;
        QTest::newRow("another program's Exec") << QByteArray("foreign") << false;
        QTest::newRow("helper missing") << QByteArray("no helper") << false;
        QTest::newRow("Hidden=true in another group") << QByteArray("other group") << true;
    }
    void enabledOnlyWhenTheEntryWouldStartTheHelper()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, enabled);
        StubLoginHelper helper;
        const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/KestruneMacOSHelper"));
        XdgAutostartEntry entry(change == "no helper" ? missing : helper.path());
        QVERIFY(entry.setEnabled(true));
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        if (change == "hide")
            text += "Hidden=true\n";
        else if (change == "foreign")
            text.replace("Exec=", "Exec=/usr/bin/true #");
        else if (change == "other group")
            text += "\n[Desktop Action x]\nHidden=true\n";
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QCOMPARE(entry.isEnabled(), enabled);
        QVERIFY(entry.setEnabled(false));
    }

    void execQuotingEscapesSpecialCharacters()
    {
        QCOMPARE(XdgAutostartEntry::quotedExec(QStringLiteral("/a/b$c\"d%e")),
                 QStringLiteral("\"/a/b\\\\$c\\\\\"d%%e\""));
    }
};

QTEST_GUILESS_MAIN(tst_XdgAutostartEntry)
#include "tst_XdgAutostartEntry.moc"
