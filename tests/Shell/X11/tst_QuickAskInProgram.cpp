#include "FakeServiceProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {
// Whether xdotool finds a shown window titled `name` (xdotool runs while the test's loop turns).
bool visibleWindowNamed(const QString &name)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QStringLiteral("^%1$").arg(name)});
    return search.waitForFinished(5000) && search.exitCode() == 0;
}

void key(const QString &chord)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
    xdotool.waitForFinished(5000);
}
} // namespace

// The running program: once signed in with the device, Ctrl+Alt+Space shows the quick-ask panel and hides
// it again.
class tst_QuickAskInProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hotKeyTogglesThePanel()
    {
        FakeServiceProcess service;
        QVERIFY(service.start());
        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        orbel.setProcessEnvironment(environment);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());

        // The key shows nothing until the device has signed in: press until the panel comes.
        const QString panel = QStringLiteral("Fast Search");
        bool shown = false;
        for (int attempt = 0; attempt < 15 && !shown; ++attempt) {
            key(QStringLiteral("ctrl+alt+space"));
            QElapsedTimer waited;
            waited.start();
            while (!(shown = visibleWindowNamed(panel)) && waited.elapsed() < 2000)
                QCoreApplication::processEvents();
        }
        QVERIFY(shown);
        key(QStringLiteral("ctrl+alt+space"));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowNamed(panel), 10000);

        ::kill(pid_t(orbel.processId()), SIGTERM);
        QVERIFY(orbel.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(tst_QuickAskInProgram)
#include "tst_QuickAskInProgram.moc"
