/*
 * Checks the placement and hit-testing functions of PopoverGeometry against rectangles worked out
 * by hand. Each test comes as a pair: Qt Test runs the _data() slot first to fill a table, then
 * calls the slot of the same name once per row, where QFETCH reads the columns back by name. The
 * functions take plain rectangles and points and return a value, so the rows share no state and
 * can run in any order. In use they follow one another: a frame is chosen beside the anchor, moved
 * into the screen, and then tested against the pointer.
 */
#include "Widgets/Popover/PopoverGeometry.h"

#include <QTest>

using Alignment = KSParameter::Alignment;
using Second = KSParameter::SecondAlignment;

// Rectangles are in y-up screen space: QRectF(x, minY, width, height).
class tst_PopoverGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The side picks the axis on which the popover leaves the anchor, the second alignment how the
    // two line up on the other axis. "top fits": y = 420 + 8 = 428 and x = 120 - 100 = 20, centre
    // on centre.
    void popoverFrame_data()
    {
        QTest::addColumn<Alignment>("side");
        QTest::addColumn<Second>("along");
        QTest::addColumn<QRectF>("anchor");
        // Values must be streamed with exactly the column's type, so the rows write 8.0 and not 8
        // for a qreal.
        QTest::addColumn<qreal>("space");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QRectF>("screen");
        QTest::addColumn<QRectF>("expected");

        const QRectF screen(0, 0, 1440, 900);
        QTest::newRow("top fits, middle")
            << Alignment::top << Second::middle << QRectF(100, 400, 40, 20) << 8.0 << QSizeF(200, 100)
            << QPointF() << screen << QRectF(20, 428, 200, 100);
        // Above, the frame would reach from 828 to 928, past 900. It flips to 800 - 8 - 100 = 692.
        QTest::newRow("top near the top edge opens below")
            << Alignment::top << Second::middle << QRectF(100, 800, 40, 20) << 8.0 << QSizeF(200, 100)
            << QPointF() << screen << QRectF(20, 692, 200, 100);
        // Neither side has room: the flipped side is not tested again (clamping happens afterwards).
        QTest::newRow("flips at most once")
            << Alignment::top << Second::middle << QRectF(100, 60, 40, 20) << 8.0 << QSizeF(200, 100)
            << QPointF() << QRectF(0, 0, 1440, 150) << QRectF(20, -48, 200, 100);
        // The y is 400 - 4 - 100 = 296, since a rectangle's origin is its lower edge here and the
        // height has to come off as well.
        QTest::newRow("bottom, left edges lined up")
            << Alignment::bottom << Second::topOrLeft << QRectF(100, 400, 40, 20) << 4.0 << QSizeF(200, 100)
            << QPointF() << screen << QRectF(100, 296, 200, 100);
        // The right edges meet at 140, so x = 140 - 200 = -60. Leaving the screen along the
        // anchor's edge causes neither a flip nor a shift at this stage.
        QTest::newRow("bottom, right edges lined up")
            << Alignment::bottom << Second::bottomOrRight << QRectF(100, 400, 40, 20) << 4.0
            << QSizeF(200, 100) << QPointF() << screen << QRectF(-60, 296, 200, 100);
        // Below, y would be 50 - 8 - 100 = -58, under the screen's 0, so the frame goes to 70 + 8
        // = 78.
        QTest::newRow("bottom near the bottom edge opens above")
            << Alignment::bottom << Second::middle << QRectF(100, 50, 40, 20) << 8.0 << QSizeF(200, 100)
            << QPointF() << screen << QRectF(20, 78, 200, 100);
        // The vertical centre sits on the anchor's, shifted by the offset's y.
        QTest::newRow("left, middle, offset")
            << Alignment::left << Second::middle << QRectF(500, 400, 40, 20) << 4.0 << QSizeF(100, 60)
            << QPointF(3, 5) << screen << QRectF(399, 385, 100, 60);
        // In y-up space the top edge is the maximum y: 420 - 60 = 360. The bottom row below it
        // takes the anchor's minimum y, 400, unchanged.
        QTest::newRow("left, top edges lined up")
            << Alignment::left << Second::topOrLeft << QRectF(500, 400, 40, 20) << 4.0 << QSizeF(100, 60)
            << QPointF() << screen << QRectF(396, 360, 100, 60);
        QTest::newRow("right, bottom edges lined up")
            << Alignment::right << Second::bottomOrRight << QRectF(500, 400, 40, 20) << 4.0 << QSizeF(100, 60)
            << QPointF() << screen << QRectF(544, 400, 100, 60);
        // The offset takes part in the overflow test: without it the right side would fit.
        QTest::newRow("offset pushes right over the edge")
            << Alignment::right << Second::middle << QRectF(1200, 400, 40, 20) << 4.0 << QSizeF(100, 60)
            << QPointF(100, 0) << screen << QRectF(1196, 380, 100, 60);
        // On the left, x would be 50 - 4 - 100 = -54, so the frame opens at 90 + 4 = 94.
        QTest::newRow("left near the left edge opens right")
            << Alignment::left << Second::middle << QRectF(50, 400, 40, 20) << 4.0 << QSizeF(100, 60)
            << QPointF() << screen << QRectF(94, 380, 100, 60);
    }

    void popoverFrame()
    {
        QFETCH(Alignment, side);
        QFETCH(Second, along);
        QFETCH(QRectF, anchor);
        QFETCH(qreal, space);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, offset);
        QFETCH(QRectF, screen);
        QFETCH(QRectF, expected);
        // QRectF's == compares its coordinates approximately, so rounding in the last digits does
        // not fail a row.
        QCOMPARE(PopoverGeometry::popoverFrame(side, along, true, anchor, space, size, offset, screen),
                 expected);
    }

    // Inside the screen and never over the anchor (in the input: the bot chip above, the caret below).
    void placeBeside_data()
    {
        QTest::addColumn<Alignment>("side");
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("expected");
        const QSizeF list(200, 300);
        // The top of the list stays 8 under the anchor: 500 - 8 - 300 = 192.
        QTest::newRow("fits below") << Alignment::bottom << QRectF(100, 500, 40, 20) << list
                                    << QRectF(20, 192, 200, 300);
        // Below, y would be -158. Above, the list runs from 178 to 478 and fits uncut.
        QTest::newRow("no room below: above")
            << Alignment::bottom << QRectF(100, 150, 40, 20) << list << QRectF(20, 178, 200, 300);
        // Below the anchor there are 150 - 8 = 142 points, above it 900 - 178 = 722. The height of
        // 800 fits neither, so the side above is taken and the height becomes 722.
        QTest::newRow("room on neither side: the larger, cut to it")
            << Alignment::bottom << QRectF(100, 150, 40, 20) << QSizeF(200, 800) << QRectF(20, 178, 200, 722);
        // Centring gives x = 20 - 100 = -80, which is moved to 0. That shift runs parallel to the
        // anchor's edge, so it can't bring the list over the anchor.
        QTest::newRow("at the screen's left edge: moved along it")
            << Alignment::bottom << QRectF(0, 500, 40, 20) << list << QRectF(0, 192, 200, 300);
        // On the right, the frame would end at 1348 + 200 = 1548, past 1440, so x = 1300 - 8 - 200
        // = 1092.
        QTest::newRow("right side, no room: left")
            << Alignment::right << QRectF(1300, 400, 40, 20) << QSizeF(200, 60) << QRectF(1092, 380, 200, 60);
    }

    void placeBeside()
    {
        QFETCH(Alignment, side);
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, size);
        QFETCH(QRectF, expected);
        const QRectF screen(0, 0, 1440, 900);
        const QRectF placed =
            PopoverGeometry::placeBeside(side, Second::middle, anchor, 8.0, size, QPointF(), screen);
        QCOMPARE(placed, expected);
        // These two hold for every row, whatever its expected rectangle. contains() accepts shared
        // edges, which the cut row needs as it ends exactly at 900.
        QVERIFY(screen.contains(placed));
        QVERIFY(!placed.intersects(anchor));
    }

    // The size never changes here, only the position: 1440 - 100 = 1340 and 900 - 50 = 850 in the
    // row past the right and top.
    void clampIntoScreen_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("inside stays") << QRectF(10, 10, 100, 50) << QRectF(10, 10, 100, 50);
        QTest::newRow("below the bottom edge") << QRectF(20, -48, 200, 100) << QRectF(20, 0, 200, 100);
        QTest::newRow("past the right and top") << QRectF(1400, 880, 100, 50) << QRectF(1340, 850, 100, 50);
        // Larger than the screen: the right and top edges win.
        QTest::newRow("larger than the screen")
            << QRectF(-50, -50, 2000, 1000) << QRectF(-560, -100, 2000, 1000);
    }

    void clampIntoScreen()
    {
        QFETCH(QRectF, frame);
        QFETCH(QRectF, expected);
        QCOMPARE(PopoverGeometry::clampIntoScreen(frame, QRectF(0, 0, 1440, 900)), expected);
    }

    // A contraction of (5, 5) takes 5 off each side of the popover's frame, leaving 105 to 145 on
    // both axes. A click in that outer margin counts as outside; one on the anchor does not,
    // although it misses the popover.
    void outsideClick_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("contraction");
        QTest::addColumn<bool>("outside");
        // Anchor (0, 0, 10, 10); popover (100, 100, 50, 50).
        QTest::newRow("on the anchor") << QPointF(5, 5) << QPointF(5, 5) << false;
        QTest::newRow("inside the shrunk frame") << QPointF(120, 120) << QPointF(5, 5) << false;
        QTest::newRow("in the frame's left margin") << QPointF(102, 120) << QPointF(5, 5) << true;
        // 147 lies above 145, and y grows upwards, so this is the top margin.
        QTest::newRow("in the frame's top margin") << QPointF(120, 147) << QPointF(5, 5) << true;
        // The frame is half open: its minimum edges belong to it, its maximum edges do not. So
        // (100, 100) is inside and (150, 150) outside.
        QTest::newRow("no contraction, min corner") << QPointF(100, 100) << QPointF() << false;
        QTest::newRow("no contraction, max corner") << QPointF(150, 150) << QPointF() << true;
        QTest::newRow("far away") << QPointF(300, 300) << QPointF(5, 5) << true;
    }

    void outsideClick()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, contraction);
        QFETCH(bool, outside);
        QCOMPARE(PopoverGeometry::isOutsideClick(point, QRectF(0, 0, 10, 10), QRectF(100, 100, 50, 50),
                                                 contraction),
                 outside);
    }

    // The pointer may cross the gap between anchor and popover without having left. The gap is as
    // wide as the popover, not as the anchor: x runs from 60 to 180, though the anchor covers only
    // 100 to 140.
    void leaveArea_data()
    {
        QTest::addColumn<Alignment>("side");
        QTest::addColumn<QRectF>("popover");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("left");
        // Anchor (100, 500, 40, 20), space 8. A popover below it: the gap is (60, 492, 120, 8).
        const QRectF below(60, 392, 120, 100);
        QTest::newRow("across the gap") << Alignment::bottom << below << QPointF(120, 496) << false;
        QTest::newRow("on the popover") << Alignment::bottom << below << QPointF(120, 400) << false;
        // The gap is tested one point larger, up to x = 181: 180.5 is still in, 182 is out.
        QTest::newRow("gap grown by one point") << Alignment::bottom << below << QPointF(180.5, 496) << false;
        QTest::newRow("sideways out of the gap") << Alignment::bottom << below << QPointF(182, 496) << true;
        QTest::newRow("far away") << Alignment::bottom << below << QPointF(600, 600) << true;
        // Asked for on top, placed below after a flip: the gap still lies between the two.
        QTest::newRow("flipped, across the gap") << Alignment::top << below << QPointF(120, 496) << false;
        // A popover to the right: the gap is (140, 480, 8, 60).
        const QRectF right(148, 480, 50, 60);
        QTest::newRow("right, across the gap") << Alignment::right << right << QPointF(144, 530) << false;
        // The gap ends at y = 540, grown to 541, so 541.5 has left it. The row before, at 530, is
        // above the anchor's top of 520 but still within the popover's height.
        QTest::newRow("right, out above the gap") << Alignment::right << right << QPointF(144, 541.5) << true;
    }

    void leaveArea()
    {
        QFETCH(Alignment, side);
        QFETCH(QRectF, popover);
        QFETCH(QPointF, point);
        QFETCH(bool, left);
        QCOMPARE(PopoverGeometry::hasLeftArea(point, side, QRectF(100, 500, 40, 20), popover, 8), left);
    }
};

// Only value types from Qt Core are used, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(tst_PopoverGeometry)
#include "tst_PopoverGeometry.moc"
