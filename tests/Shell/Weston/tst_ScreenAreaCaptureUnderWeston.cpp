/*
 * Runs the screen capture against a scripted portal and checks both ends of it: the windows that
 * open and close, and the picture that reaches the chat's input. The fixture, the managers and the
 * portal are built once; init() resets the portal's answer and the record in prohibitionClose, and
 * cleanup() closes what a test left open and waits until it is gone. Each test ends by checking
 * that prohibitionClose holds exactly one entry, false.
 */
#include "../CaptureManagers.h"
#include "FakeScreenshotPortal.h"
#include "InputEngineFixture.h"

#include "Core/Chat/ContactAttachments.h"
#include "Views/Capture/CaptureProblemView.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kWaitMs = 10000;
} // namespace

// The capture on a Wayland session, natively under weston: the fake portal's picture becomes the frozen
// screen of a full-screen selection, a drag cuts the input's picture from it, Esc cancels; a portal that
// gives no picture opens its message and nothing else.
class tst_ScreenAreaCaptureUnderWeston : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("not under a Wayland compositor (tests/isolate --wayland)");
        // Ahead of the fixture, so that standard paths looked up from here on lead to Qt's test
        // locations and not to the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_fixture.start());
        m_managers = std::make_unique<CaptureManagers>(*m_fixture.context);
        m_fixture.context->setManagers(m_managers.get());
        AppContext::shared().setChatActions(m_fixture.chat.actions.get());
        m_fixture.addApiConfig();
        m_portal = std::make_unique<FakeScreenshotPortal>(m_folder.path());
        m_screen = QGuiApplication::primaryScreen()->geometry();
        // The tests use fixed points such as (1300, 500), which hold only on a screen of this
        // size. The portal's picture is made in the same size, so screen and picture points agree.
        QCOMPARE(m_screen.size(), QSize(1600, 1000));
    }
    void cleanupTestCase()
    {
        // Both contexts were given plain pointers. They are cleared while the objects still live,
        // as m_managers is destroyed before m_fixture.
        AppContext::shared().setChatActions(nullptr);
        if (m_fixture.context)
            m_fixture.context->setManagers(nullptr);
    }

    void init()
    {
        m_bot = m_fixture.bot(QStringLiteral("GPT-4"));
        m_portal->answer = FakeScreenshotPortal::Answer::picture;
        m_portal->picture = FakeScreenshotPortal::bands(m_screen.size());
        m_managers->prohibitionClose.clear();
    }
    void cleanup()
    {
        if (SelectAreaView *view = SelectAreaView::findWindow())
            view->close();
        if (QWidget *message = CaptureProblemView::findWindow())
            message->close();
        // The tests look windows up through static findWindow() calls, so one still closing could
        // be taken for the next test's.
        QTRY_VERIFY(everythingClosed());
    }

    void aDragCutsTheInputsPictureFromThePortalsPicture()
    {
        SelectAreaView *view = openSelection(true);
        QVERIFY(view);
        // An option the portal never received reads as false too, so leaving it out passes as
        // well.
        QVERIFY(!m_portal->options.value(QStringLiteral("interactive")).toBool());
        // Full screen over its screen, showing the portal's picture under the dimming.
        QTRY_VERIFY(view->isFullScreen());
        QCOMPARE(SOShading::findWindows().size(), QGuiApplication::screens().size());
        const QImage shown = view->grab().toImage();
        // 0xab is 171, about two thirds of 255: yellow as it looks under the dimming.
        QVERIFY(near(shown.pixelColor(1300, 500), QColor(0xab, 0xab, 0), 12));

        QWindow *window = view->windowHandle();
        // The drag runs from (440, 60) to (560, 100), which makes the cut-out 120 x 40. Its pixel
        // (60, 20), checked below, is the screen's (500, 80).
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(440, 60));
        QTest::mouseMove(window, QPoint(500, 80));
        QTest::mouseMove(window, QPoint(560, 100));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(560, 100));
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);

        // The cut-out of the portal's picture (the green band from x 400 on), in the input of the side bar.
        QTRY_VERIFY_WITH_TIMEOUT(ContactAttachments::recentChatImageFileUrl(m_bot).has_value(), kWaitMs);
        const QImage attached(*ContactAttachments::recentChatImageFileUrl(m_bot));
        QCOMPARE(attached.size(), QSize(120, 40));
        QVERIFY(near(attached.pixelColor(60, 20), Qt::green, 12));
        QCOMPARE(m_managers->prohibitionClose, QList<bool>{false});
    }

    void escCancels()
    {
        SelectAreaView *view = openSelection(false);
        QVERIFY(view);
        QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);
        // Read only after the windows have closed, when a picture taken by mistake would have had
        // its chance to arrive.
        QVERIFY(!ContactAttachments::recentChatImageFileUrl(m_bot));
        QCOMPARE(m_managers->prohibitionClose, QList<bool>{false});
    }

    void noPictureOpensTheMessageOnly_data()
    {
        QTest::addColumn<FakeScreenshotPortal::Answer>("answer");
        QTest::addColumn<QString>("title");
        // The expected titles come from the view itself, so the rows check which problem is
        // reported, not its wording.
        QTest::newRow("no portal") << FakeScreenshotPortal::Answer::noScreenshot << CaptureProblemView::title(CaptureProblem::noPortal);
        QTest::newRow("declined") << FakeScreenshotPortal::Answer::cancel << CaptureProblemView::title(CaptureProblem::declined);
        QTest::newRow("not an image") << FakeScreenshotPortal::Answer::notImage << CaptureProblemView::title(CaptureProblem::badPicture);
    }
    void noPictureOpensTheMessageOnly()
    {
        QFETCH(FakeScreenshotPortal::Answer, answer);
        QFETCH(QString, title);
        m_portal->answer = answer;
        m_managers->startScreenAreaCapture(m_bot, true);
        QTRY_VERIFY_WITH_TIMEOUT(CaptureProblemView::findWindow(), kWaitMs);
        // Checked on its own, because the next line uses the label without asking whether it
        // exists.
        QVERIFY(CaptureProblemView::findWindow()->findChild<QLabel *>(QStringLiteral("title")));
        QCOMPARE(CaptureProblemView::findWindow()->findChild<QLabel *>(QStringLiteral("title"))->text(), title);
        QVERIFY(everythingClosed());
        QVERIFY(!ContactAttachments::recentChatImageFileUrl(m_bot));
        // The side bar may close again.
        QCOMPARE(m_managers->prohibitionClose, QList<bool>{false});
        QVERIFY(!m_managers->capture.isWaiting());
    }

private:
    // Returns the selection once it holds the input, or null after kWaitMs. A mouse press or key
    // sent earlier might not reach it.
    SelectAreaView *openSelection(bool sideBar)
    {
        m_managers->startScreenAreaCapture(m_bot, sideBar);
        const bool held = QTest::qWaitFor(
            [] { return SelectAreaView::findWindow() && SelectAreaView::findWindow()->holdsInput(); }, kWaitMs);
        return held ? SelectAreaView::findWindow() : nullptr;
    }

    InputEngineFixture m_fixture;
    std::unique_ptr<CaptureManagers> m_managers;
    QTemporaryDir m_folder;
    // Works in m_folder's path, so it is declared after the folder and destroyed before it.
    std::unique_ptr<FakeScreenshotPortal> m_portal;
    QRect m_screen;
    AIDataChatPeople *m_bot = nullptr;
};

QTEST_MAIN(tst_ScreenAreaCaptureUnderWeston)
#include "tst_ScreenAreaCaptureUnderWeston.moc"
