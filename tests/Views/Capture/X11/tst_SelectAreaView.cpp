/*
 * Shows the area selection on a real X11 screen over a drawn picture instead of a true capture, so
 * the expected pixels are known exactly. Most tests call open(), which stores that picture in
 * m_screens, puts up the shading, then the selection window, and connects its callbacks to m_ended
 * and m_delivered. Input comes either from xdotool, as real pointer and key events, or directly
 * through the model when only the painting matters. init() resets the two records, and cleanup()
 * closes whatever a test left open.
 */
#include "../../Chat/ChatInputFixture.h"
#include "ScreenshotLooks.h"
#include "Xdotool.h"

#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
// A capture of a screen at `frame`: a light page with a dark band, as a screen of text would look.
SOScreenData capture(const QRect &frame, const QColor &page = QColor(0xf4, 0xf1, 0xe8))
{
    QImage image(frame.size(), QImage::Format_RGB32);
    image.fill(page);
    QPainter painter(&image);
    // The band and the lines give the picture detail, so a cut-out taken from the wrong place
    // differs. The lines start at x 60 and y 40, which leaves pixel (20, 20) as plain page colour.
    painter.fillRect(QRect(0, frame.height() / 3, frame.width(), 60), QColor(0x2d, 0x3a, 0x4a));
    for (int y = 40; y < frame.height(); y += 28)
        painter.fillRect(QRect(60, y, frame.width() / 2, 10), QColor(0x9a, 0x9c, 0xa3));
    painter.end();
    return {frame, QPixmap::fromImage(image), image, {}};
}

QRect screenFrame()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Whether `seen` is `original` darkened by black at 33 %.
bool dimmed(QRgb seen, QRgb original)
{
    // Black at 33 % leaves about 171/255 of each channel: 244 becomes 244 * 171 / 255 = 163, and
    // 160 to 166 are accepted. The margin of 3 absorbs rounding in the blending.
    auto close = [](int a, int b) { return qAbs(a - b) <= 3; };
    return close(qRed(seen), qRed(original) * 171 / 255) &&
           close(qGreen(seen), qGreen(original) * 171 / 255) &&
           close(qBlue(seen), qBlue(original) * 171 / 255);
}
} // namespace

class tst_SelectAreaView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixed look matters because the outline colour is read from the palette. The pointer is
    // parked at one spot so that no test starts where the last one left it.
    void init()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        m_ended = 0;
        m_delivered.clear();
        xdotool({"mousemove", "400", "300"});
    }
    // Qt Test also runs this after a failed test, so a selection that still holds the keyboard and
    // pointer does not carry over into the next one. The wait allows for windows that go away only
    // once events are processed.
    void cleanup()
    {
        if (SelectAreaView *view = SelectAreaView::findWindow())
            view->close();
        SOShading::closeWindows();
        QTRY_VERIFY(!SelectAreaView::findWindow() && SOShading::findWindows().isEmpty());
    }

    void eachCaptureGetsAnOverlayOnItsFrame()
    {
        // QRect::right() is the last column inside the rectangle, so adding 1 places the second
        // frame directly beside the primary screen without overlap.
        const QRect second(screenFrame().right() + 1, 0, 800, 600);
        SOShading::showWindows({capture(screenFrame()), capture(second)});
        const QList<SOShading *> overlays = SOShading::findWindows();
        QCOMPARE(overlays.size(), 2);
        QList<QRect> frames;
        for (SOShading *overlay : overlays) {
            // The second frame may lie where there is no real screen, so its overlay passes on its
            // geometry alone. The one on the primary screen must really appear.
            QVERIFY(QTest::qWaitForWindowExposed(overlay) || overlay->geometry() == second);
            QCOMPARE(overlay->objectName(), QStringLiteral("SOShading"));
            frames.append(overlay->geometry());
        }
        QVERIFY(frames.contains(screenFrame()) && frames.contains(second));

        SOShading::closeWindows();
        QVERIFY(SOShading::findWindows().isEmpty());
    }

    void theSelectionDimsAllButTheRectangle()
    {
        SelectAreaView *view = open();
        QVERIFY(view);
        const QImage before = view->grab().toImage();
        const QRgb page = m_screens.first().bitmap.pixel(20, 20);
        QVERIFY(dimmed(before.pixel(20, 20), page));
        QVERIFY(dimmed(before.pixel(700, 500), m_screens.first().bitmap.pixel(700, 500)));

        // The drag runs from the lower right to the upper left, and the area still comes out with
        // a positive size: (100, 100), 200 wide and 100 high.
        view->model().drawArea(QPointF(300, 200), QPointF(100, 100), false);
        QCOMPARE(view->model().areaFrame(), QRectF(100, 100, 200, 100));
        const QImage during = view->grab().toImage();
        // Inside: the frozen screen as it was; outside: dimmed.
        QCOMPARE(during.pixel(200, 150), m_screens.first().bitmap.pixel(200, 150));
        QVERIFY(dimmed(during.pixel(50, 150), m_screens.first().bitmap.pixel(50, 150)));
        // The outline on the edge, a white handle centred on each corner.
        const QColor outline = AppPalette::color(QStringLiteral("mac-main-default"));
        // (200, 100) is the middle of the top edge, well away from the handles, which would
        // otherwise cover the outline.
        QCOMPARE(QColor(during.pixel(200, 100)).name(), outline.name());
        for (const QPoint corner : {QPoint(100, 100), QPoint(300, 100), QPoint(100, 200), QPoint(300, 200)})
            QCOMPARE(QColor(during.pixel(corner)), QColor(Qt::white));
    }

    void aClickWithoutADragChangesNothing()
    {
        SelectAreaView *view = open();
        QVERIFY(view);
        xdotool({"mousemove", "500", "400", "click", "1"});
        xdotool({"mousemove_relative", "--", "0", "0"});
        // Nothing is meant to happen, so there is no condition to wait for. Without the fixed
        // pause the checks could run before the click arrives and would prove nothing.
        QTest::qWait(100); // the click's events have come
        QCOMPARE(view->model().state(), AreaState::none);
        QVERIFY(SelectAreaView::findWindow() == view);
        QCOMPARE(m_ended, 0);
    }

    void aDragAndEscUnderTheRealPointerAndKeyboard()
    {
        SelectAreaView *view = open();
        QVERIFY(view);
        // The press is at (100, 120) and two moves of (60, 40) follow, which gives an area 120
        // wide and 80 high. The "--" ends xdotool's options, so that negative distances are not
        // read as options.
        xdotool({"mousemove", "100", "120", "mousedown", "1"});
        xdotool({"mousemove_relative", "--", "60", "40"});
        xdotool({"mousemove_relative", "--", "60", "40"});
        QTRY_COMPARE(view->model().areaFrame(), QRectF(100, 120, 120, 80));
        QCOMPARE(view->model().state(), AreaState::drawing);
        // Return while drawing goes on; Esc cancels before the button is released.
        xdotool({"key", "Return"});
        QVERIFY(SelectAreaView::findWindow());
        xdotool({"key", "Escape"});
        QTRY_VERIFY(!SelectAreaView::findWindow());
        // The button is still down after the window has gone. It is released here so that the next
        // test does not begin in the middle of a drag.
        xdotool({"mouseup", "1"});
        QVERIFY(SOShading::findWindows().isEmpty());
        QCOMPARE(m_ended, 1);
        QVERIFY(m_delivered.isEmpty());
    }

    void aReleasedDragDeliversTheCutOut()
    {
        SelectAreaView *view = open();
        QVERIFY(view);
        // Counts the area changes, one for each move. Releasing before the second has arrived
        // could deliver a smaller cut-out.
        QSignalSpy areas(&view->model(), &SelectAreaModel::areaFrameChanged);
        xdotool({"mousemove", "300", "260", "mousedown", "1"});
        xdotool({"mousemove_relative", "--", "-50", "-30"});
        xdotool({"mousemove_relative", "--", "-50", "-30"});
        QTRY_COMPARE(areas.count(), 2);
        xdotool({"mouseup", "1"});
        QTRY_COMPARE(m_delivered.size(), 1);
        // From (300, 260) two moves of (-50, -30) end at (200, 200), hence a cut-out of 100 by 60.
        // It must equal the stored picture pixel for pixel, with neither dimming nor outline in
        // it.
        QCOMPARE(m_delivered.first(), m_screens.first().bitmap.copy(QRect(200, 200, 100, 60)));
        QTRY_VERIFY(!SelectAreaView::findWindow());
        QVERIFY(SOShading::findWindows().isEmpty());
        QCOMPARE(m_ended, 1);
    }

    // The QPointer turns null when the first window is deleted, so the wait covers its destruction
    // and not just its closing.
    void openingTwiceLeavesOneSelection()
    {
        QPointer<SelectAreaView> first = open();
        SelectAreaView *second = open();
        QTRY_VERIFY(!first);
        QCOMPARE(SelectAreaView::findWindow(), second);
        // The first one's end came once, its own.
        QCOMPARE(m_ended, 1);
    }

    // A selection drawn over a page, in both looks (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // A light page in the light look, a dark one in the dark look.
            SelectAreaView *view =
                open(look == QLatin1String("dark") ? QColor(0x1f, 0x20, 0x24) : QColor(0xf4, 0xf1, 0xe8));
            // A failing check returns from this lambda only, not from screenshots(), and keeps a
            // null view from being used below.
            QVERIFY(view);
            view->model().drawArea(QPointF(380, 230), QPointF(980, 560), false);
            QVERIFY(view->grab().save(dir.filePath(QStringLiteral("capture-selection-%1.png").arg(look))));
            view->close();
            SOShading::closeWindows();
            QTRY_VERIFY(!SelectAreaView::findWindow());
        });
    }

private:
    // Opens a selection over a fresh picture and waits until it holds the input, since xdotool's
    // events would otherwise go elsewhere. Callers must check for null before using the result.
    SelectAreaView *open(const QColor &page = QColor(0xf4, 0xf1, 0xe8))
    {
        m_screens = {capture(screenFrame(), page)};
        SOShading::showWindows(m_screens);
        SelectAreaView::Links links;
        links.clearProhibition = [this] { ++m_ended; };
        links.deliver = [this](AIDataContact *, const QImage &image, bool) { m_delivered.append(image); };
        // The bot is made on the first call and reused, as the fixture lives as long as the test
        // object.
        if (!m_bot)
            m_bot = m_fixture.bot(QStringLiteral("GPT-4"), ChatInputFixture::Kind::gpt4Bot);
        SelectAreaView *view =
            SelectAreaView::showWindow(m_screens, m_bot, ContentInViewType::main, std::move(links));
        // Null when the window could not take the keyboard and the pointer.
        return QTest::qWaitFor([view] { return view->holdsInput(); }) ? view : nullptr;
    }

    ChatInputFixture m_fixture;
    AIDataChatPeople *m_bot = nullptr;
    QList<SOScreenData> m_screens;
    int m_ended = 0;
    QList<QImage> m_delivered;
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(tst_SelectAreaView)
#include "tst_SelectAreaView.moc"
