/*
 * Checks where the quick-ask windows are placed, as pure geometry on two made-up screens with y
 * pointing up. A point picks the screen: the pointer for the normal window, the rectangle's origin
 * for the small one, the middle of the top edge for a window being kept on screen. When no screen
 * holds that point the functions return an empty optional, which the tests turn into a marker
 * value so that it fits a data row.
 */
#include "Core/QuickAsk/QuickAskPlacement.h"

#include <QTest>

using QuickAskPlacement::Screen;

namespace {
// 1440 by 900 at the origin, the bottom 60 points reserved (y up), and a second screen to its right.
const Screen mainScreen{QRectF(0, 0, 1440, 900), QRectF(0, 60, 1440, 840)};
// Begins at x 1440, exactly where the main screen ends, and reserves nothing, so both rectangles
// are equal.
const Screen rightScreen{QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1024)};
const QList<Screen> screens{mainScreen, rightScreen};
} // namespace

class tst_QuickAskPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalFrame_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("expected");
        // Centred across: (1440 - 660) / 2 = 390. The top edge lies at 70 percent of the full
        // screen height, 630, and 630 - 120 = 510.
        QTest::newRow("main screen") << QPointF(10, 10) << QRectF(390, 510, 660, 120);
        // The same rule with an offset: 1440 + (1280 - 660) / 2 = 1750 and 0.7 * 1024 - 120 =
        // 596.8.
        QTest::newRow("right screen") << QPointF(2000, 500) << QRectF(1750, 596.8, 660, 120);
        // 1440 + 1280 = 2720 is the first x past the screen. QRectF::contains counts edges as
        // inside, so it would give a different answer here.
        QTest::newRow("right edge is outside") << QPointF(2720, 500) << QRectF();
    }
    void normalFrame()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, expected);
        const auto frame = QuickAskPlacement::normalFrame(screens, pointer, QSizeF(660, 120));
        QCOMPARE(frame.value_or(QRectF()), expected);
    }

    void smallFrame_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("expected");
        // Under the rectangle would reach the reserved strip: above it, 10 points up.
        QTest::newRow("above") << QRectF(100, 40, 300, 20) << QRectF(100, 70, 516, 120);
        // Directly under the rectangle without a gap: 500 - 120 = 380, well above the reserved 60.
        QTest::newRow("below") << QRectF(100, 500, 300, 20) << QRectF(100, 380, 516, 120);
        // From x 1200 the window would end at 1716. It is moved left to end 10 points before the
        // screen edge: 1440 - 10 - 516 = 914.
        QTest::newRow("right edge") << QRectF(1200, 500, 100, 20) << QRectF(914, 380, 516, 120);
        QTest::newRow("origin on no screen") << QRectF(-50, 500, 100, 20) << QRectF();
        // Above a very tall rectangle the top stays inside the available area.
        QTest::newRow("tall rect") << QRectF(100, 50, 300, 845) << QRectF(100, 780, 516, 120);
    }
    void smallFrame()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, expected);
        const auto frame = QuickAskPlacement::smallFrame(screens, rect, QSizeF(516, 120));
        QCOMPARE(frame.value_or(QRectF()), expected);
    }

    void keepOnScreen_data()
    {
        QTest::addColumn<QRectF>("window");
        QTest::addColumn<QPointF>("expected");
        // (-1, -1) stands for "leave the window where it is".
        QTest::newRow("clear of the bottom") << QRectF(390, 200, 660, 400) << QPointF(-1, -1);
        QTest::newRow("just clear") << QRectF(390, 90.5, 660, 400) << QPointF(-1, -1);
        // The lowest allowed bottom is 90, 30 points above the reserved strip, and the limit
        // itself already yields a position, though the same one.
        QTest::newRow("at the margin") << QRectF(390, 90, 660, 400) << QPointF(390, 90);
        QTest::newRow("below") << QRectF(390, 20, 660, 700) << QPointF(390, 90);
        QTest::newRow("top on no screen") << QRectF(-900, 20, 660, 700) << QPointF(-1, -1);
    }
    void keepOnScreen()
    {
        QFETCH(QRectF, window);
        QFETCH(QPointF, expected);
        QCOMPARE(QuickAskPlacement::keepOnScreen(screens, window).value_or(QPointF(-1, -1)), expected);
    }

    void screenUnderWindowTop()
    {
        // The middle of the top edge decides, not where most of the window is.
        const auto screen = QuickAskPlacement::screenUnderWindowTop(screens, QRectF(1000, 100, 1000, 500));
        // The top edge runs from x 1000 to 2000 at y 600, so its middle, (1500, 600), is past the
        // border at 1440.
        QVERIFY(screen);
        QCOMPARE(screen->frame, rightScreen.frame);
        QCOMPARE(mainScreen.insetHeight(), 60.0);
    }
};

// Plain arithmetic on values, so no application object is created.
QTEST_APPLESS_MAIN(tst_QuickAskPlacement)
#include "tst_QuickAskPlacement.moc"
