#include "Platform/Xdg/XdgAutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The login helper as the desktop runs it: the real program in a folder beside a stand-in "Orbel" that
// appends a line to a marker file, with its own private runtime folder.
class HelperFolder
{
public:
    HelperFolder()
    {
        QFile::copy(QStringLiteral(ORBEL_HELPER_PROGRAM), helperPath());
        QDir(m_runtime.path()).mkpath(QStringLiteral("Orbel"));
    }

    QString helperPath() const { return m_folder.filePath(QStringLiteral("KestruneMacOSHelper")); }
    QString marker() const { return m_runtime.filePath(QStringLiteral("marker")); }
    QString socketPath() const { return m_runtime.filePath(QStringLiteral("Orbel/orbel.socket")); }

    void addStubProgram() const
    {
        QFile stub(m_folder.filePath(QStringLiteral("Orbel")));
        stub.open(QIODevice::WriteOnly);
        stub.write("#!/bin/sh\necho started >> \"$ORBEL_TEST_MARKER\"\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs a command as the autostart would, in the helper's surroundings; returns its exit code.
    int run(const QString &program, const QStringList &arguments = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("ORBEL_TEST_MARKER"), marker());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QByteArray markerText() const
    {
        QFile file(marker());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_runtime; // mode 0700, as the runtime folder must be
};

// The Exec value of a desktop entry back to the program path (string escapes, then argument quoting).
QString unquoteExec(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (!text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return text;
    text = text.mid(1, text.size() - 2);
    QString path;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%'))
            ++i;
        path += text.at(i);
    }
    return path;
}

class tst_LoginHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsOrbelOnlyWhenNeeded_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("listening"); // socket name a server listens on; empty: none
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("not running") << true << QString() << 0 << QByteArray("started\n");
        QTest::newRow("running") << true << QStringLiteral("orbel.socket") << 0 << QByteArray();
        QTest::newRow("no program") << false << QString() << 1 << QByteArray();
        QTest::newRow("socket path only begins with ours")
            << true << QStringLiteral("orbel.socket2") << 0 << QByteArray("started\n");
    }
    void startsOrbelOnlyWhenNeeded()
    {
        QFETCH(bool, program);
        QFETCH(QString, listening);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, marker);
        HelperFolder folder;
        if (program)
            folder.addStubProgram();
        QLocalServer server;
        if (!listening.isEmpty())
            QVERIFY(server.listen(QFileInfo(folder.socketPath()).dir().filePath(listening)));
        QCOMPARE(folder.run(folder.helperPath()), exitCode);
        if (marker.isEmpty()) {
            // The stand-in would have written by the time a second helper run has finished.
            folder.run(QStringLiteral("/bin/true"));
            QCOMPARE(folder.markerText(), QByteArray());
        } else {
            QTRY_COMPARE(folder.markerText(), marker);
        }
    }

    // The open-at-login switch's entry, run as the desktop runs it, starts Orbel.
    void autostartEntryStartsOrbel()
    {
        HelperFolder folder;
        folder.addStubProgram();
        XdgAutostartEntry entry(folder.helperPath());
        QVERIFY(entry.setEnabled(true));
        QVERIFY(entry.isEnabled());
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString exec;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                exec = QString::fromUtf8(line.mid(5));
        }
        QCOMPARE(unquoteExec(exec), folder.helperPath());
        QCOMPARE(folder.run(unquoteExec(exec)), 0);
        QTRY_COMPARE(folder.markerText(), QByteArray("started\n"));
        QVERIFY(entry.setEnabled(false));
    }
};

QTEST_GUILESS_MAIN(tst_LoginHelper)
#include "tst_LoginHelper.moc"
