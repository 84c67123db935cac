/*
 * Tests the path that RoundedCorners builds from four radii and a rect by probing points that must
 * fall inside or outside it. The table covers clamped radii, mirroring for right-to-left layouts
 * and four different corners. The bounding box and a comparison of two rects show that only the
 * rect's size matters.
 */
#include "Widgets/Modifiers/RoundedCorners.h"

#include <QTest>

using Corners = RoundedCorners::Corners;
using Points = QList<QPointF>;

class tst_RoundedCorners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outline_data()
    {
        QTest::addColumn<Corners>("corners");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("rightToLeft");
        // Points close to the curve tell radii apart: in the capsule row (3, 8) lies 17 and 12
        // from the centre (20, 20), about 20.8, just beyond the radius of 20.
        QTest::addColumn<Points>("inside");
        QTest::addColumn<Points>("outside");

        // 60 x 40 with radii 100: every radius clamps to 20, a capsule whose ends are half circles.
        QTest::newRow("capsule") << Corners{100, 100, 100, 100} << QRectF(0, 0, 60, 40) << false
                                 << Points{{1, 20}, {59, 20}, {20, 0.5}, {40, 39.5}, {30, 20}}
                                 << Points{{3, 8}, {57, 8}, {3, 32}, {57, 32}, {0.5, 0.5}};
        // Right to left: topL rounds the corner at (w, 0), the one at (0, 0) stays square.
        QTest::newRow("right to left")
            << Corners{10, 0, 0, 0} << QRectF(0, 0, 60, 40) << true
            << Points{{0.5, 0.5}, {59.5, 39.5}, {0.5, 39.5}} << Points{{59.5, 0.5}, {58, 2}};
        QTest::newRow("left to right")
            << Corners{10, 0, 0, 0} << QRectF(0, 0, 60, 40) << false
            << Points{{59.5, 0.5}, {59.5, 39.5}, {0.5, 39.5}} << Points{{0.5, 0.5}, {2, 2}};
        // The radii run top left, top right, bottom left, bottom right. (4, 96) settles the last
        // two: it is inside with radius 8 at the bottom left, but would be cut off with 16.
        QTest::newRow("each corner its own")
            << Corners{0, 4, 8, 16} << QRectF(0, 0, 100, 100) << false
            << Points{{0.5, 0.5}, {98, 2}, {4, 96}, {90, 90}} << Points{{99.5, 0.5}, {1, 99}, {98, 98}};
    }

    void outline()
    {
        QFETCH(Corners, corners);
        QFETCH(QRectF, rect);
        QFETCH(bool, rightToLeft);
        QFETCH(Points, inside);
        QFETCH(Points, outside);
        const QPainterPath path = RoundedCorners(corners).path(rect, rightToLeft);
        // Rounding cuts corners but must not pull in a side, so the box keeps the full size.
        QCOMPARE(path.boundingRect(), QRectF(QPointF(0, 0), rect.size()));
        for (const QPointF &p : inside)
            QVERIFY2(path.contains(p), qPrintable(QStringLiteral("(%1, %2) inside").arg(p.x()).arg(p.y())));
        for (const QPointF &p : outside)
            QVERIFY2(!path.contains(p), qPrintable(QStringLiteral("(%1, %2) outside").arg(p.x()).arg(p.y())));
    }

    // A caller drawing at an offset has to translate the path itself.
    void theOriginIsNotUsed()
    {
        const RoundedCorners shape(Corners{10, 5, 0, 20});
        QCOMPARE(shape.path(QRectF(5, 5, 60, 40), false), shape.path(QRectF(0, 0, 60, 40), false));
    }
};

QTEST_MAIN(tst_RoundedCorners)
#include "tst_RoundedCorners.moc"
