/*
 * Starts one headless weston for the whole run, then for each look starts the program against a
 * fake service and steers it by launching the same executable again with an argument. The socket
 * name chosen in initTestCase ties the parts together: the screenshot tool, the program and the
 * later launches get it as WAYLAND_DISPLAY. What the program does is judged from outside, by lines
 * in its log and by counting the pixels that differ between two screenshots. The steps of a run
 * build on each other, because each picture is compared with an earlier one.
 */
#include "FakeServiceProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
// Weston's output size, which the pixel thresholds below are tuned to: 1280 x 800 is 1,024,000
// pixels, so 100000 is just under a tenth of the screen.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The compositor's plain background (0xff336699), so that whatever the program shows stands out.
const QRgb kBackground = qRgb(0x33, 0x66, 0x99);

// A file that cannot be opened reads as empty, so a wait on the log simply goes on while the
// program has not created it yet.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pixels two pictures of the screen differ in.
int differing(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count as the whole area of `a`. A failed screenshot passed as
    // `a` has no area and counts 0, so it cannot end a wait for "more than" some number.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// Whether any pixel of the rectangle is not the background.
bool drawnIn(const QImage &screen, const QRect &rect)
{
    // QRect's right() and bottom() are the last column and row inside it, hence <=. For the strip
    // at x 1268, 12 wide and 800 high, they are 1279 and 799.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (QColor(screen.pixel(x, y)).rgb() != kBackground)
                return true;
        }
    }
    return false;
}
} // namespace

// The real program under weston's headless back end: it runs natively, the side bar is not on screen at
// start and there is no launcher at the edge, "Orbel --side-bar" shows it and hides it again, "Orbel
// --quick-ask" opens the quick-ask panel, which answers a prompt; pictures in the light and the dark look.
class tst_WaylandSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: weston is gone by the time the folder with
    // its configuration and log is removed.
    QProcess m_weston;
    QString m_socket;

    // A null image stands for every failure: the tool did not start, took over ten seconds or left
    // no readable file. Callers poll, so a single failure only costs them a round.
    QImage screenshot()
    {
        QDir shots(m_dir.filePath(QStringLiteral("shots")));
        shots.mkpath(QStringLiteral("."));
        // The tool chooses the file name itself, so the folder is emptied first; otherwise
        // files.first() could be an older picture.
        for (const QString &name : shots.entryList(QDir::Files))
            shots.remove(name);
        QProcess shooter;
        shooter.setWorkingDirectory(shots.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        shooter.setProcessEnvironment(environment);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000))
            return {};
        const QStringList files = shots.entryList(QDir::Files);
        // One common pixel format, so that equal colours compare as equal values in differing()
        // and drawnIn().
        return files.isEmpty() ? QImage() : QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
    }

    // Gives the exit code of the launch, or -1 when it did not start or did not end in 15 seconds.
    // A 0 says nothing about the screen yet, so callers wait for the picture to change afterwards.
    int launch(const QString &argument)
    {
        QProcess later;
        later.setProcessEnvironment(programEnvironment());
        later.start(QStringLiteral(ORBEL_PROGRAM), {argument});
        return later.waitForFinished(15000) ? later.exitCode() : -1;
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("weston"));
        // A QT_QPA_PLATFORM inherited from the test's own run would override Qt's choice of
        // platform, and DISPLAY would offer an X server to fall back on.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        return environment;
    }

    // The picture goes to ORBEL_SCREENSHOT_DIR (docs/screens) when it is set.
    static void keep(const QImage &image, const QString &name)
    {
        const QString folder = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        // QVERIFY returns from keep() only: a picture that cannot be saved marks the test as
        // failed, but the caller goes on with its next step.
        if (!folder.isEmpty())
            QVERIFY(image.save(QDir(folder).filePath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed (scripts/bootstrap installs it)");
        QFile config(m_dir.filePath(QStringLiteral("weston.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The background colour has to equal kBackground, and weston's own panel has to stay away,
        // or drawnIn() would take weston's pixels for the program's.
        config.write("[core]\nxwayland=false\n[shell]\npanel-position=none\nlocking=false\n"
                     "background-color=0xff336699\nbackground-image=\n");
        config.close();
        // The process id keeps test runs at the same time on sockets of their own.
        m_socket = QStringLiteral("orbel-test-%1").arg(QCoreApplication::applicationPid());
        m_weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_weston.setStandardOutputFile(QProcess::nullDevice());
        // Pixman renders in software, which gives real pixels without a graphics card.
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--width=%1").arg(kWidth), QStringLiteral("--height=%1").arg(kHeight),
                        QStringLiteral("--config=") + config.fileName(), QStringLiteral("--socket=") + m_socket,
                        QStringLiteral("--debug"), QStringLiteral("--log=") + m_dir.filePath(QStringLiteral("weston.log"))});
        QVERIFY(m_weston.waitForStarted());
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + m_socket;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        // The socket file only shows that weston listens; a first picture shows that it also draws
        // and answers the screenshot tool.
        QTRY_VERIFY_WITH_TIMEOUT(!screenshot().isNull(), 10000);
    }

    void sideBarAndQuickAskFromTheCommandLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }

    void sideBarAndQuickAskFromTheCommandLine()
    {
        QFETCH(int, mode);
        FakeServiceProcess service;
        QVERIFY(service.start());
        QSettings local(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/Orbel.conf"),
                        QSettings::IniFormat);
        local.setValue(QStringLiteral("guideViewKey"), true);
        local.setValue(QStringLiteral("darkMode"), mode);
        // Written out before the program starts, since that is another process and reads the file,
        // not this object.
        local.sync();

        // Destroying a running QProcess kills it, so a check that fails and returns early leaves
        // no program behind for the next row.
        QProcess orbel;
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        orbel.setProcessEnvironment(environment);
        orbel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        orbel.setStandardOutputFile(QProcess::nullDevice());
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());
        const QString logFile = qEnvironmentVariable("XDG_STATE_HOME") +
                                QStringLiteral("/Orbel/logs/orbel_%1.log")
                                    .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(logFile).contains(QStringLiteral("session: Wayland native")),
                                  qPrintable(readAll(logFile)), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(readAll(logFile).contains(QStringLiteral("device sign-in succeeded")), 15000);
        // Weston has no shortcuts portal: the hot keys are said to be unbound.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(logFile).contains(QStringLiteral("The quick-ask shortcut is not set")), 15000);
        QTest::qWait(3000); // the main window the sign-in brings up has settled

        // The reference for the side bar and for the opening of the panel, which is why it is
        // taken before the first later launch.
        const QImage start = screenshot();
        QVERIFY(!start.isNull());
        // Nothing waits at the right edge (the main window keeps clear of its last points): no launcher
        // icon, no side bar one point inside it.
        QVERIFY(!drawnIn(start, QRect(kWidth - 12, 0, 12, kHeight)));

        QCOMPARE(launch(QStringLiteral("--side-bar")), 0);
        QImage shown;
        // The assignment inside the condition leaves in `shown` the very picture that was tested
        // last, ready to be kept.
        QTRY_VERIFY_WITH_TIMEOUT(differing(shown = screenshot(), start) > 100000, 10000);
        keep(shown, QStringLiteral("wayland-sidebar-%1.png").arg(mode ? QStringLiteral("dark") : QStringLiteral("light")));
        QCOMPARE(launch(QStringLiteral("--side-bar")), 0);
        // Hidden again means nearly the starting picture, not exactly it: up to 20000 pixels,
        // about 2 percent of the screen, may differ.
        QTRY_VERIFY_WITH_TIMEOUT(differing(screenshot(), start) < 20000, 10000);

        QCOMPARE(launch(QStringLiteral("--quick-ask")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(differing(shown = screenshot(), start) > 20000, 10000);
        // The pixels only tell that something opened; the log line tells that it was the quick-ask
        // page.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(logFile).contains(QStringLiteral("fastSmartAsk_search_page_show")), 5000);
        keep(shown, QStringLiteral("wayland-quickask-%1.png").arg(mode ? QStringLiteral("dark") : QStringLiteral("light")));

        // The panel answers: a built-in prompt handed over as another program would ("Explain this").
        const QByteArray ask(R"({"id":"-4","content":"Wayland","location":"{{200,200},{10,10}}"})");
        QCOMPARE(launch(QStringLiteral("orbelAI://iscreen=") + QString::fromLatin1(ask.toBase64())), 0);
        QImage answered;
        // Compared with the open panel, not with the start, so that the panel itself does not
        // count as an answer.
        QTRY_VERIFY_WITH_TIMEOUT(differing(answered = screenshot(), shown) > 5000, 15000);
        QTest::qWait(2000); // the answer has streamed in
        // The picture that ended the wait may show only the first words, so another one is taken
        // to be kept.
        answered = screenshot();
        keep(answered, QStringLiteral("wayland-quickask-answer-%1.png").arg(mode ? QStringLiteral("dark") : QStringLiteral("light")));

        ::kill(pid_t(orbel.processId()), SIGTERM);
        // The program must be gone before the next row, whose launch would otherwise hand over to
        // it instead of starting afresh.
        QVERIFY(orbel.waitForFinished(10000));
        // The next row logs to the same dated file, where the old lines would satisfy its waits at
        // once.
        QFile::remove(logFile);
    }

    void cleanupTestCase()
    {
        if (m_weston.state() == QProcess::NotRunning)
            return;
        m_weston.terminate();
        // Five seconds to end in good order, then weston is killed.
        if (!m_weston.waitForFinished(5000))
            m_weston.kill();
    }
};

// The test opens no window of its own and reads its pictures from files, so it runs without a
// display.
QTEST_GUILESS_MAIN(tst_WaylandSession)
#include "tst_WaylandSession.moc"
