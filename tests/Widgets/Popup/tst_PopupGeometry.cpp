/*
 * Checks the popup's placement and drag arithmetic without creating any window. PopupParameters is
 * a chain of settings that geometry() turns into a PopupGeometry; the tests then fill in the
 * measured rectangles, insets and drag distance and compare the resulting offsets. Most cases are
 * table rows whose expected numbers can be worked out by hand. DragGesture is tested separately
 * with raw pointer positions, as it decides when a press becomes a drag and which translation it
 * yields.
 */
#include "Widgets/Popup/DragGesture.h"
#include "Widgets/Popup/PopupParameters.h"

#include <QTest>

Q_DECLARE_METATYPE(PopupParameters)
Q_DECLARE_METATYPE(PopupPosition)
Q_DECLARE_METATYPE(PopupAppearFrom)

class tst_PopupGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // P is the presenter's frame in its window, S the sheet's size, I the insets (leading, top, trailing,
    // bottom).
    void placement_data()
    {
        QTest::addColumn<PopupParameters>("params");
        QTest::addColumn<QRectF>("presenter");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<PopupAppearFrom>("direction");
        QTest::addColumn<QPointF>("shown");
        QTest::addColumn<QPointF>("offscreen");

        // A const object serves as the base of the rows: a setter such as type() returns a changed
        // copy, so settings from one row don't leak into the next.
        const PopupParameters defaults;
        const QRectF atTop(0, 0, 400, 600);
        const QRectF lower(0, 40, 400, 600); // extent 400 x 560
        const QSizeF sheet(100, 50);
        using From = PopupAppearFrom;
        // Centred in 400 x 600: x = (400 - 100) / 2 = 150 and y = (600 - 50) / 2 = 275. Off screen
        // it keeps its x and starts at the bottom edge, 600.
        QTest::newRow("defaults: centre, from below")
            << defaults << atTop << sheet << From::bottom << QPointF(150, 275) << QPointF(150, 600);
        // The shown y ignores the presenter's own offset and adds the bottom inset: 600 - 50 + 30
        // = 580. The hidden y is the extent, 600 - 40 = 560.
        QTest::newRow("toast: bottom, never inside the safe area")
            << defaults.type(PopupType::toast()) << lower << sheet << From::bottom << QPointF(150, 580)
            << QPointF(150, 560);
        // The vertical padding of 10 less the top inset of 20 gives y = -10, and the horizontal
        // padding gives x = 20. Coming from the left changes x alone, to minus the presenter's
        // width.
        QTest::newRow("floater at topLeading outside the safe area")
            << defaults.type(PopupType::floater(10, 20, false)).position(PopupPosition::topLeading) << atTop
            << sheet << From::left << QPointF(20, -10) << QPointF(-400, -10);
        // x = 400 - 100 - 20 - 5 = 275, with the padding and the trailing inset taken off; y = 600
        // - 50 - 10 = 540.
        QTest::newRow("floater at bottomTrailing inside the safe area")
            << defaults.type(PopupType::floater(10, 20, true)).position(PopupPosition::bottomTrailing)
            << atTop << sheet << From::right << QPointF(275, 540) << QPointF(400, 540);
        QTest::newRow("top sheet from the right comes in at its shown height")
            << defaults.type(PopupType::toast()).position(PopupPosition::top).appearFrom(From::right) << atTop
            << sheet << From::right << QPointF(150, -20) << QPointF(400, -20);
        // To be hidden, the sheet has to clear the presenter's offset, the top inset and its own
        // height: -(40 + 20 + 50) = -110.
        QTest::newRow("top sheet from above the window's top")
            << defaults.type(PopupType::toast()).position(PopupPosition::top) << lower << sheet << From::top
            << QPointF(150, -20) << QPointF(150, -110);
        QTest::newRow("leading: from the left") << defaults.position(PopupPosition::leading) << atTop << sheet
                                                << From::left << QPointF(0, 275) << QPointF(-400, 275);
        // Centred in the extent and then raised by the top inset: (560 - 50) / 2 - 20 = 235.
        QTest::newRow("opaque centre uses the extent")
            << defaults.isOpaque(true) << lower << sheet << From::bottom << QPointF(150, 235)
            << QPointF(150, 560);
        // Starts from the extent like an opaque popup: 560 - 50 - 20 = 490, where the plain toast
        // above has 580.
        QTest::newRow("closing on a tap outside places like opaque")
            << defaults.type(PopupType::toast()).closeOnTapOutside(true) << lower << sheet << From::bottom
            << QPointF(150, 490) << QPointF(150, 560);
        QTest::newRow("opaque floater inside the safe area")
            << defaults.type(PopupType::floater(10, 20, true)).position(PopupPosition::bottom).isOpaque(true)
            << atTop << sheet << From::bottom << QPointF(147, 490) << QPointF(147, 600);
        // With a height of 0 the hidden offset is the origin instead of a point beyond an edge.
        // The shown offset is still calculated: 600 - 0 + 30 = 630.
        QTest::newRow("an unmeasured sheet waits at the origin")
            << defaults.type(PopupType::toast()) << atTop << QSizeF(100, 0) << From::bottom
            << QPointF(150, 630) << QPointF(0, 0);
    }
    void placement()
    {
        QFETCH(PopupParameters, params);
        QFETCH(QRectF, presenter);
        QFETCH(QSizeF, sheet);
        QFETCH(PopupAppearFrom, direction);
        QFETCH(QPointF, shown);
        QFETCH(QPointF, offscreen);
        PopupGeometry geometry = params.geometry();
        geometry.presenterContentRect = presenter;
        geometry.sheetContentRect = QRectF(QPointF(30, 70), sheet); // only the size counts
        // Four different values, so that a mixed-up side would change a result. QMarginsF takes
        // left, top, right, bottom.
        geometry.safeAreaInsets = QMarginsF(3, 20, 5, 30);
        QCOMPARE(geometry.direction(), direction);
        QCOMPARE(geometry.shownOffset(), shown);
        QCOMPARE(geometry.offscreenOffset(), offscreen);
        // targetOffset() has to pick between the two offsets without altering either.
        QCOMPARE(geometry.targetOffset(true), shown);
        QCOMPARE(geometry.targetOffset(false), offscreen);
    }

    void defaultsAndDrawing()
    {
        const PopupParameters defaults;
        QCOMPARE(defaults.animation().durationMs, 300);
        QCOMPARE(defaults.animation().easing.type(), QEasingCurve::OutCubic);
        QVERIFY(defaults.dragToDismiss() && defaults.closeOnTap());
        QVERIFY(!defaults.closeOnTapOutside() && !defaults.isOpaque() && !defaults.autohideIn());
        QCOMPARE(defaults.backgroundColor().alpha(), 0);
        QCOMPARE(defaults.geometry().position, PopupPosition::center);

        int calls = 0;
        // One name serves as setter and getter: with an argument it returns a copy holding the
        // callback, without one it returns the stored function, which is called here.
        defaults.dismissCallback([&calls] { ++calls; }).dismissCallback()(DismissSource::drag);
        QCOMPARE(calls, 1);

        PopupGeometry geometry = defaults.geometry();
        QVERIFY(!geometry.drawsSheet());
        // Zero width and a height of 1 is still empty to QRectF::isEmpty(), yet the sheet must be
        // drawn, so isEmpty() would be the wrong test for a measured presenter.
        geometry.presenterContentRect = QRectF(0, 0, 0, 1);
        QVERIFY(geometry.drawsSheet());
    }

    // A sheet 300 points high; the threshold is a third of it.
    void drag_data()
    {
        QTest::addColumn<PopupPosition>("position");
        QTest::addColumn<qreal>("translation");
        QTest::addColumn<qreal>("shift");
        QTest::addColumn<bool>("dismisses");
        // The limit is strict: 300 / 3 = 100, so 101 dismisses and 100 does not. The sign gives
        // the direction, negative being upwards, and a drag away from the sheet's own edge yields
        // no shift.
        QTest::newRow("bottom, 101 down") << PopupPosition::bottom << 101.0 << 101.0 << true;
        QTest::newRow("bottom, 100 down") << PopupPosition::bottom << 100.0 << 100.0 << false;
        QTest::newRow("bottom, upwards") << PopupPosition::bottom << -150.0 << 0.0 << false;
        QTest::newRow("top, 101 up") << PopupPosition::top << -101.0 << -101.0 << true;
        QTest::newRow("top, downwards") << PopupPosition::top << 150.0 << 0.0 << false;
        QTest::newRow("centre never follows") << PopupPosition::center << 200.0 << 0.0 << false;
        QTest::newRow("bottomLeading never follows") << PopupPosition::bottomLeading << 200.0 << 0.0 << false;
    }
    void drag()
    {
        QFETCH(PopupPosition, position);
        QFETCH(qreal, translation);
        QFETCH(qreal, shift);
        QFETCH(bool, dismisses);
        PopupGeometry geometry = PopupParameters().type(PopupType::toast()).position(position).geometry();
        geometry.sheetContentRect = QRectF(0, 0, 200, 300);
        geometry.dragTranslation = translation;
        QCOMPARE(geometry.dragShift(), shift);
        // The distance is passed in here, whereas dragShift() uses the dragTranslation stored in
        // the geometry.
        QCOMPARE(geometry.dragDismisses(translation), dismisses);

        // With dragging switched off the sheet must stay put although a translation is still set.
        geometry.dragToDismiss = false;
        QCOMPARE(geometry.dragShift(), 0.0);
    }

    void dragIsRecognisedFromTenPoints()
    {
        DragGesture gesture;
        gesture.press(QPointF(100, 100));
        QVERIFY(!gesture.move(QPointF(100, 109)));
        // The straight-line distance counts, not the axes one by one: the root of 49 + 49 is about
        // 9.9.
        QVERIFY(!gesture.move(QPointF(107, 107))); // 9.9 points away
        // Before recognition the translation is a default QSizeF, which Qt treats as invalid (-1 x
        // -1), not as a zero distance.
        QCOMPARE(gesture.translation(), QSizeF());
        // The root of 36 + 64 is 10, and the limit is inclusive. The translation is measured from
        // the press, so the first ten points are not lost.
        QVERIFY(gesture.move(QPointF(106, 108))); // exactly 10
        QCOMPARE(gesture.translation(), QSizeF(6, 8));
        QVERIFY(gesture.move(QPointF(100, 103))); // once recognised it follows, even back near the start
        QCOMPARE(gesture.release(), std::optional<QSizeF>(QSizeF(0, 3)));
        QVERIFY(!gesture.isDragging());

        gesture.press(QPointF(0, 0));
        gesture.move(QPointF(0, 9));
        // A press that never became a drag ends without a translation, so a caller can tell it
        // from a drag that returned to its start.
        QCOMPARE(gesture.release(), std::nullopt);
        QVERIFY(!gesture.move(QPointF(0, 50))); // no button down
    }
};

QTEST_GUILESS_MAIN(tst_PopupGeometry)
#include "tst_PopupGeometry.moc"
