/*
 * Checks how an area in screen points becomes a rectangle of capture pixels: scaled by the ratio
 * of capture to screen, rounded and clipped to the capture. Areas with nothing to cut must come
 * out empty.
 */
#include "Models/Capture/AreaCrop.h"

#include <QTest>

class tst_AreaCrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelRect_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QSize>("capture");
        QTest::addColumn<QRect>("pixels");
        const QSizeF screen(1440, 900);
        QTest::newRow("scale 2") << QRectF(10, 20, 100, 50) << screen << QSize(2880, 1800)
                                 << QRect(20, 40, 200, 100);
        QTest::newRow("scale 1") << QRectF(10, 20, 100, 50) << screen << QSize(1440, 900)
                                 << QRect(10, 20, 100, 50);
        QTest::newRow("scale 1.5") << QRectF(10, 20, 100, 50) << screen << QSize(2160, 1350)
                                   << QRect(15, 30, 150, 75);
        QTest::newRow("past the right and bottom edges")
            << QRectF(1400, 880, 100, 50) << screen << QSize(1440, 900) << QRect(1400, 880, 40, 20);
        // At scale 2 the edges are -60 and 140 across, -20 and 80 down. Clipping at 0 leaves 140
        // by 80, so the part off the screen shortens the cut and does not shift it.
        QTest::newRow("past the left and top edges")
            << QRectF(-30, -10, 100, 50) << screen << QSize(2880, 1800) << QRect(0, 0, 140, 80);
        QTest::newRow("wholly off the screen")
            << QRectF(1500, 10, 100, 50) << screen << QSize(1440, 900) << QRect();
        QTest::newRow("zero height") << QRectF(10, 20, 100, 0) << screen << QSize(1440, 900) << QRect();
        QTest::newRow("zero width") << QRectF(10, 20, 0, 50) << screen << QSize(1440, 900) << QRect();
        QTest::newRow("no capture") << QRectF(10, 20, 100, 50) << screen << QSize() << QRect();
        // The edges are rounded, not the size: top 20.6 becomes 21 and bottom 70.4 becomes 70, so
        // the height is 49, although 49.8 by itself would round to 50.
        QTest::newRow("fractional points")
            << QRectF(10.4, 20.6, 99.2, 49.8) << screen << QSize(1440, 900) << QRect(10, 21, 100, 49);
    }
    void pixelRect()
    {
        QFETCH(QRectF, area);
        QFETCH(QSizeF, screen);
        QFETCH(QSize, capture);
        QFETCH(QRect, pixels);
        const QRect cut = AreaCrop::pixelRect(area, screen, capture);
        // A default QRect in the table stands for "nothing to cut". Only emptiness is then
        // required, so the function may return an empty rectangle at any position.
        if (pixels.isNull())
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut %1,%2 %3x%4")
                                                   .arg(cut.x())
                                                   .arg(cut.y())
                                                   .arg(cut.width())
                                                   .arg(cut.height())));
        else
            QCOMPARE(cut, pixels);
    }
};

QTEST_APPLESS_MAIN(tst_AreaCrop)
#include "tst_AreaCrop.moc"
