/*
 * Checks the calculation that centres a window on the screen holding the mouse. Each data row
 * gives the screens, the mouse position and the window size, with the expected origin or none. The
 * result is an optional, empty when no screen contains the mouse.
 */
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"

#include <QTest>

// The placement in the y-up space where the design's numbers hold.
class tst_CenterWindowOnMouseScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
};

void tst_CenterWindowOnMouseScreen::placement_data()
{
    QTest::addColumn<QList<QRectF>>("screens");
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QPointF>("origin");

    const QRectF left(0, 0, 1440, 900);
    const QRectF right(1440, 0, 1920, 1080);
    // The origin is the screen's origin plus half the space left over: (1440 - 1086) / 2 = 177 and
    // (900 - 700) / 2 = 100.
    QTest::newRow("one screen") << QList<QRectF>{left} << QPointF(700, 20) << QSizeF(1086, 700) << true
                                << QPointF(177, 100);
    QTest::newRow("bottom-left corner counts")
        << QList<QRectF>{left} << QPointF(0, 0) << QSizeF(1086, 700) << true << QPointF(177, 100);
    // The screen's own origin counts: 1440 + (1920 - 400) / 2 = 2200, and (1080 - 300) / 2 = 390.
    QTest::newRow("second screen") << QList<QRectF>{left, right} << QPointF(2000, 500) << QSizeF(400, 300)
                                   << true << QPointF(2200, 390);
    // A screen includes its left edge but not its right one, so x 1440 belongs to one screen only.
    QTest::newRow("shared edge goes right")
        << QList<QRectF>{left, right} << QPointF(1440, 500) << QSizeF(400, 300) << true << QPointF(2200, 390);
    QTest::newRow("top edge excluded")
        << QList<QRectF>{left} << QPointF(100, 900) << QSizeF(400, 300) << false << QPointF();
    // Half the leftover space may be negative: (1440 - 2000) / 2 = -280 and (900 - 1000) / 2 =
    // -50.
    QTest::newRow("larger than the screen, not clamped")
        << QList<QRectF>{left} << QPointF(10, 10) << QSizeF(2000, 1000) << true << QPointF(-280, -50);
    QTest::newRow("outside every screen")
        << QList<QRectF>{left, right} << QPointF(-5, 500) << QSizeF(400, 300) << false << QPointF();
    QTest::newRow("no screens") << QList<QRectF>{} << QPointF(0, 0) << QSizeF(400, 300) << false << QPointF();
}

void tst_CenterWindowOnMouseScreen::placement()
{
    QFETCH(QList<QRectF>, screens);
    QFETCH(QPointF, mouse);
    QFETCH(QSizeF, window);
    QFETCH(bool, placed);
    QFETCH(QPointF, origin);

    const std::optional<QPointF> result = centerWindowOnMouseScreen(screens, mouse, window);
    QCOMPARE(result.has_value(), placed);
    // The rows without a placement carry an empty origin that means nothing, and reading an empty
    // optional would be undefined.
    if (placed)
        QCOMPARE(*result, origin);
}

// Only geometry values are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_CenterWindowOnMouseScreen)
#include "tst_CenterWindowOnMouseScreen.moc"
