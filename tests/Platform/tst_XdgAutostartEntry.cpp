#include "Platform/XdgAutostartEntry.h"

#include <QFile>
#include <QTest>

class tst_XdgAutostartEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryAppearsAndDisappearsWithTheSwitch()
    {
        // tests/isolate gives this process its own XDG_CONFIG_HOME.
        XdgAutostartEntry entry(QStringLiteral("/opt/Orbel dir/KestruneMacOSHelper"));
        QVERIFY(entry.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                            QStringLiteral("/autostart/")));
        QVERIFY(!entry.isEnabled());
        QVERIFY(entry.setEnabled(true));
        QVERIFY(entry.isEnabled());
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY2(text.contains("Exec=\"/opt/Orbel dir/KestruneMacOSHelper\"\n"), text.constData());
        file.close();
        QVERIFY(entry.setEnabled(false));
        QVERIFY(!QFile::exists(entry.filePath()));
        QVERIFY(entry.setEnabled(false)); // already off
    }

    void execQuotingEscapesSpecialCharacters()
    {
        QCOMPARE(XdgAutostartEntry::quotedExec(QStringLiteral("/a/b$c\"d%e")),
                 QStringLiteral("\"/a/b\\\\$c\\\\\"d%%e\""));
    }
};

QTEST_GUILESS_MAIN(tst_XdgAutostartEntry)
#include "tst_XdgAutostartEntry.moc"
