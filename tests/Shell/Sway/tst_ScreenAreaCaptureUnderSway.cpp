/*
 * Starts the screen capture in a live Wayland session and steers it with helper processes that act
 * as keyboard and pointer. Each test waits until the selection holds the input, sends a drag or a
 * key, waits for the capture windows to go, and then looks at what was attached to the bot. The
 * helpers, the fixture and the managers are set up once for the run, while cleanup closes any
 * leftover selection between tests.
 */
#include "../CaptureManagers.h"
#include "InputEngineFixture.h"

#include "Core/Chat/ContactAttachments.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"

#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// Upper bound for each polled step, not a fixed delay.
constexpr int kWaitMs = 15000;
const QColor kWindow(0xff, 0x00, 0xff);
} // namespace

// End to end on a real Wayland desktop (sway, its real Screenshot portal): a real drag over the frozen screen
// puts the real screen's area (a window of ours shown there) into the input; a real Esc cancels.
class tst_ScreenAreaCaptureUnderSway : public QObject
{
    Q_OBJECT

    InputEngineFixture m_fixture;
    std::unique_ptr<CaptureManagers> m_managers;
    QProcess m_keyboard;
    QProcess m_pointer;
    AIDataChatPeople *m_bot = nullptr;

    // Sends one command line and waits for a line starting with "ok"; false means none came in
    // time. The event loop runs during the wait, so our own windows can react to the pointer.
    bool point(const QString &command)
    {
        m_pointer.write(command.toUtf8() + '\n');
        return QTest::qWaitFor([this] { return m_pointer.canReadLine() && m_pointer.readLine().startsWith("ok"); },
                               kWaitMs);
    }

    SelectAreaView *openSelection()
    {
        m_managers->startScreenAreaCapture(m_bot, false);
        const bool held = QTest::qWaitFor(
            [] {
                SelectAreaView *view = SelectAreaView::findWindow();
                // Being open is not enough: a drag or key sent before the view holds the input and
                // is active could go elsewhere.
                return view && view->holdsInput() && view->isActiveWindow();
            },
            kWaitMs);
        return held ? SelectAreaView::findWindow() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both skips come before anything is started, and a skip here skips every test.
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("not under a Wayland compositor (tests/sway-session)");
        if (QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty())
            QSKIP("wtype is needed (scripts/bootstrap)");
        // Moves the standard paths to test locations, so it must come before the fixture starts
        // using them.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_fixture.start());
        m_managers = std::make_unique<CaptureManagers>(*m_fixture.context);
        m_fixture.context->setManagers(m_managers.get());
        AppContext::shared().setChatActions(m_fixture.chat.actions.get());
        m_fixture.addApiConfig();
        // The headless seat has neither: a keyboard held for the run, and a pointer.
        m_keyboard.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("600000"),
                                                   QStringLiteral("-M"), QStringLiteral("shift"),
                                                   QStringLiteral("-m"), QStringLiteral("shift")});
        QVERIFY(m_keyboard.waitForStarted());
        m_pointer.start(QStringLiteral(ORBEL_VIRTUAL_POINTER), {});
        QVERIFY(m_pointer.waitForStarted());
        // Takes the greeting off the stream, so point() begins with the replies to its own
        // commands.
        QVERIFY(QTest::qWaitFor([this] { return m_pointer.canReadLine() && m_pointer.readLine().startsWith("ready"); },
                                kWaitMs));
    }
    void cleanupTestCase()
    {
        m_pointer.write("quit\n");
        m_pointer.waitForFinished(2000);
        // This process would otherwise sleep on for up to 600000 ms, so it is killed rather than
        // awaited.
        m_keyboard.kill();
        m_keyboard.waitForFinished();
        AppContext::shared().setChatActions(nullptr);
        // This function also runs after a skip, when the fixture has no context yet. The pointers
        // are cleared because the objects behind them go away with this test object.
        if (m_fixture.context)
            m_fixture.context->setManagers(nullptr);
    }
    void init() { m_bot = m_fixture.bot(QStringLiteral("GPT-4")); }
    void cleanup()
    {
        if (SelectAreaView *view = SelectAreaView::findWindow())
            view->close();
        QTRY_VERIFY(everythingClosed());
    }

    void aRealDragCutsTheRealScreensArea()
    {
        // A window of ours on the screen; sway centres it (600, 350 to 1000, 650).
        QWidget window;
        QPalette palette;
        palette.setColor(QPalette::Window, kWindow);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Exposed means that the window may draw; the pause gives the compositor time to show it
        // before the screen is frozen.
        QTest::qWait(500);

        QVERIFY(openSelection());
        QVERIFY(SelectAreaView::findWindow()->isFullScreen());
        // The drag lies wholly inside the window and spans 820 - 700 = 120 by 490 - 450 = 40, the
        // size expected of the picture.
        QVERIFY(point(QStringLiteral("drag 700 450 820 490")));
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);
        // The windows may close before the picture is attached, so this is a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(ContactAttachments::recentChatImageFileUrl(m_bot).has_value(), kWaitMs);
        const QImage attached(*ContactAttachments::recentChatImageFileUrl(m_bot));
        QCOMPARE(attached.size(), QSize(120, 40));
        // The middle of the picture, well away from edges where neighbouring colours could blend
        // in.
        QVERIFY(near(attached.pixelColor(60, 20), kWindow, 16));
    }

    void aRealEscCancels()
    {
        QVERIFY(openSelection());
        QProcess escape;
        escape.start(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Escape")});
        // The helper's exit shows that the key was sent, not that the view has handled it, hence
        // the further wait.
        QVERIFY(escape.waitForFinished(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);
        QVERIFY(!ContactAttachments::recentChatImageFileUrl(m_bot));
    }
};

// Widgets need a QApplication, which this macro creates when the test is built with Qt Widgets.
QTEST_MAIN(tst_ScreenAreaCaptureUnderSway)
#include "tst_ScreenAreaCaptureUnderSway.moc"
