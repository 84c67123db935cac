/*
 * Switches a login-start entry on and off through XdgAutostartEntry and reads the written file
 * back to see what it holds. The file tests build an entry for a helper path, call
 * setEnabled(true), look at the text or at isEnabled(), and finish with setEnabled(false), because
 * the configuration folder outlives a single test and a file left there could reach the next case.
 */
#include "Platform/Xdg/XdgAutostartEntry.h"

#include "StubLoginHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
        // This comes before the first write: QVERIFY leaves the test when it fails, so nothing is
        // written if the entry would land outside the private folder.
        QVERIFY(entry.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                            QStringLiteral("/autostart/")));
        QVERIFY(!entry.isEnabled());
        QVERIFY(entry.setEnabled(true));
        QVERIFY(entry.isEnabled());
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The expected value comes from the same quotedExec, so this checks only that the quoted
        // path is the whole line. The quoting itself is pinned by
        // execQuotingEscapesSpecialCharacters.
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
        // A key belongs to the group header above it, so this Hidden says nothing about the
        // desktop entry itself.
        QTest::newRow("Hidden=true in another group") << QByteArray("other group") << true;
    }
    void enabledOnlyWhenTheEntryWouldStartTheHelper()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, enabled);
        StubLoginHelper helper;
        const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/KestruneMacOSHelper"));
        // Writing an entry for a missing helper must still succeed below, so the false result can
        // only come from isEnabled().
        XdgAutostartEntry entry(change == "no helper" ? missing : helper.path());
        QVERIFY(entry.setEnabled(true));
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // "foreign" turns Exec="/x/helper" into Exec=/usr/bin/true #"/x/helper": the helper's path
        // still stands in the line, but another program would start.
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

    // The helper's folder is wherever the program was unpacked; its name must not add lines to the entry.
    void folderNameIsWrittenAsOneExecLineOrRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("written");
        QTest::newRow("spaces and quotes") << QStringLiteral("My \"Apps\" 'x'") << true;
        QTest::newRow("shell characters") << QStringLiteral("a$b`c\\d%e;f&g") << true;
        QTest::newRow("non-ASCII") << QStringLiteral("Programme \u00e9t\u00e9") << true;
        // Written raw, this name would end the Exec line early and add an Exec and a Hidden key of
        // its own.
        QTest::newRow("newline with keys") << QStringLiteral("x\nExec=evil\nHidden=true") << false;
        QTest::newRow("carriage return") << QStringLiteral("x\rHidden=true") << false;
        QTest::newRow("tab") << QStringLiteral("x\ty") << false;
    }
    void folderNameIsWrittenAsOneExecLineOrRefused()
    {
        QFETCH(QString, folder);
        QFETCH(bool, written);
        QTemporaryDir root;
        // Line breaks and tabs are legal in Unix folder names, so the refused rows have real
        // folders too.
        QVERIFY(QDir(root.path()).mkdir(folder));
        const QString helperPath = root.path() + QLatin1Char('/') + folder + QStringLiteral("/helper");
        QFile helper(helperPath);
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write("#!/bin/sh\nexit 0\n");
        helper.close();
        // The helper exists and may be executed, so a refusal can only be due to the folder's
        // name.
        helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        XdgAutostartEntry entry(helperPath);
        QCOMPARE(entry.setEnabled(true), written);
        QCOMPARE(entry.isEnabled(), written);
        if (written) {
            QFile file(entry.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // The leading line break counts only lines that begin with Exec=. The group header
            // stands first, so the real line has one before it as well.
            QCOMPARE(text.count("\nExec="), 1);
            QVERIFY2(!text.contains("Hidden"), text.constData());
        } else {
            // A refusal must leave no file at all, not a partly written one.
            QVERIFY(!QFile::exists(entry.filePath()));
        }
        QVERIFY(entry.setEnabled(false));
    }

    void execQuotingEscapesSpecialCharacters()
    {
        // Two layers of escaping show here. Quoting puts a backslash before $ and ", the string
        // rules of the entry file then double that backslash, and % is doubled so that it starts
        // no field code: /a/b$c"d%e becomes "/a/b\\$c\\"d%%e".
        QCOMPARE(XdgAutostartEntry::quotedExec(QStringLiteral("/a/b$c\"d%e")),
                 QStringLiteral("\"/a/b\\\\$c\\\\\"d%%e\""));
    }
};

QTEST_GUILESS_MAIN(tst_XdgAutostartEntry)
#include "tst_XdgAutostartEntry.moc"
