#include "FakeServiceProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {
const QString kQuickAsk = QStringLiteral("Fast Search");
const QString kSideBar = QStringLiteral("Orbel side bar");

// Whether xdotool finds a shown window titled `name` (xdotool runs while the test's loop turns).
bool visibleWindowNamed(const QString &name)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QStringLiteral("^%1$").arg(name)});
    while (search.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return search.exitCode() == 0;
}

// Whether the side bar is on the screen (1440 wide): the hidden one waits at the right edge (openbox keeps a tenth of it inside).
bool sideBarOnScreen()
{
    QProcess geometry;
    geometry.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("xdotool search --onlyvisible --name '^%1$' getwindowgeometry").arg(kSideBar)});
    while (geometry.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString text = QString::fromUtf8(geometry.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("Position: "));
    return at >= 0 && text.mid(at + 10).section(QLatin1Char(','), 0, 0).toInt() < 1300;
}

bool waitFor(const QString &name, bool shown, int ms = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while ((name == kSideBar ? sideBarOnScreen() : visibleWindowNamed(name)) != shown) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// A later launch with `argument`: it hands over and ends with 0.
int launch(const QString &argument)
{
    QProcess later;
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(QStringLiteral(ORBEL_PROGRAM), {argument});
    while (later.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}
} // namespace

// "Orbel --quick-ask" and "Orbel --side-bar" through the real single-instance channel: a first launch with
// one starts the program and opens its panel once signed in; a later one toggles it in the running program,
// also when that program answers only after a while.
class tst_CommandLineActions : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_service;
    QProcess m_orbel;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        // The new-user guide is done: a show opens the side bar, not the guide.
        QSettings local(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/Orbel.conf"),
                        QSettings::IniFormat);
        local.setValue(QStringLiteral("guideViewKey"), true);
        local.sync();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), m_service.baseUrl().toString());
        m_orbel.setProcessEnvironment(environment);
        m_orbel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    void aFirstLaunchStartsTheProgramAndOpensThePanel()
    {
        m_orbel.start(QStringLiteral(ORBEL_PROGRAM), {QStringLiteral("--quick-ask")});
        QVERIFY(m_orbel.waitForStarted());
        QVERIFY(waitFor(kQuickAsk, true, 30000));
    }

    void laterLaunchesToggle_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("shownAfter");
        // In this order: the panel the first launch opened closes, opens again and closes; the side bar
        // opens and closes.
        QTest::newRow("quick-ask hides") << QStringLiteral("--quick-ask") << kQuickAsk << false;
        QTest::newRow("quick-ask shows") << QStringLiteral("--quick-ask") << kQuickAsk << true;
        QTest::newRow("quick-ask hides again") << QStringLiteral("--quick-ask") << kQuickAsk << false;
        QTest::newRow("side-bar shows") << QStringLiteral("--side-bar") << kSideBar << true;
        QTest::newRow("side-bar hides") << QStringLiteral("--side-bar") << kSideBar << false;
    }

    void laterLaunchesToggle()
    {
        QFETCH(QString, argument);
        QFETCH(QString, window);
        QFETCH(bool, shownAfter);
        QCOMPARE(launch(argument), 0);
        QVERIFY(waitFor(window, shownAfter));
        // The slide ends first: a toggle while the side bar slides is ignored, as a second press of its key.
        QTest::qWait(500);
    }

    // The running program is stopped (as busy as can be) while a launch hands over: the launch waits for
    // its answer, and the action is done once it runs again.
    void aLaunchWaitsForABusyProgram()
    {
        ::kill(pid_t(m_orbel.processId()), SIGSTOP);
        QProcess later;
        later.start(QStringLiteral(ORBEL_PROGRAM), {QStringLiteral("--side-bar")});
        QVERIFY(later.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(later.state(), QProcess::Running);
        ::kill(pid_t(m_orbel.processId()), SIGCONT);
        QVERIFY(later.waitForFinished(10000));
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(waitFor(kSideBar, true));
    }

    void cleanupTestCase()
    {
        if (m_orbel.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_orbel.processId()), SIGCONT);
        ::kill(pid_t(m_orbel.processId()), SIGTERM);
        QVERIFY(m_orbel.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(tst_CommandLineActions)
#include "tst_CommandLineActions.moc"
