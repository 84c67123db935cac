#include "FakeServiceProcess.h"
#include "X11Properties.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {
// The program's shown windows titled `title` (xdotool's ids).
QList<xcb_window_t> shownWindows(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    search.waitForFinished(5000);
    QList<xcb_window_t> found;
    for (const QByteArray &line : search.readAllStandardOutput().split('\n')) {
        if (const uint id = line.trimmed().toUInt())
            found.append(xcb_window_t(id));
    }
    return found;
}

// What the window manager sends when the user presses the window's close button.
void askToClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = X11Properties::atom("WM_PROTOCOLS");
    message.data.data32[0] = X11Properties::atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(X11Properties::connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(X11Properties::connection());
}
} // namespace

// The real program under Xvfb with openbox, on a device tied to an account whose sign-in is gone (the
// keyring kept nothing): it starts with only the sign-in window, and once the user has closed that window
// with its close button, a second launch brings it forward again.
class tst_SecondLaunchBringsAWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aClosedSignInWindowComesBackOnTheNextLaunch()
    {
        FakeServiceProcess service;
        QVERIFY(service.start());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune");
        QVERIFY(QDir().mkpath(config));
        QFile settings(config + QStringLiteral("/Orbel.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nappStateKey=2\n");
        settings.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        QProcess orbel;
        orbel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        orbel.setProcessEnvironment(environment);
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        QVERIFY(orbel.waitForStarted());
        const QString signIn = QStringLiteral("Sign in");
        QTRY_COMPARE_WITH_TIMEOUT(shownWindows(signIn).size(), 1, 20000);

        for (int launch = 0; launch < 2; ++launch) {
            askToClose(shownWindows(signIn).constFirst());
            QTRY_VERIFY_WITH_TIMEOUT(shownWindows(signIn).isEmpty(), 5000);
            QProcess second;
            second.setProcessEnvironment(environment);
            second.start(QStringLiteral(ORBEL_PROGRAM), {});
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitCode(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(shownWindows(signIn).size(), 1, 5000);
        }

        ::kill(pid_t(orbel.processId()), SIGTERM);
        QVERIFY(orbel.waitForFinished(10000));
        QCOMPARE(orbel.exitCode(), 0);
    }
};

QTEST_MAIN(tst_SecondLaunchBringsAWindow)
#include "tst_SecondLaunchBringsAWindow.moc"
