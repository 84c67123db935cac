/*
 * Checks that resizing to fill crops the centre of an image to the target's shape before scaling,
 * and that encoded data comes back in the wanted size and format, or not at all. Test images are
 * green where the crop should fall and red elsewhere, so a wrong crop shows up as red in the
 * result.
 */
#include "Widgets/Images/ImageResize.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

namespace {
// An image of `size` that is green inside `keep` and red elsewhere.
QImage marked(QSize size, QRect keep)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The unnamed painter ends with this statement, so nothing is painting on the image when it is
    // returned.
    QPainter(&image).fillRect(keep, Qt::green);
    return image;
}

// Whether every pixel but the outermost ring is green: the edge may blend with what lies beside the cut.
bool greenInside(const QImage &image)
{
    // Starts at 1 and stops one short on each side. An image of two pixels or fewer in either
    // direction has nothing inside and passes.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Leaves some room for rounding in the scaling, but not for a visible share of red.
            if (c.red() > 16 || c.green() < 240)
                return false;
        }
    }
    return true;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray data;
    // The buffer writes straight into data, which holds the encoded file once save() is done.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}
} // namespace

class tst_ImageResize : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fillTakesTheCentredPartOfTheTargetsShape_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("taken");
        QTest::addColumn<QSize>("target");
        // The largest square in 400 by 200 is 200 wide, so the cut starts at (400 - 200) / 2 =
        // 100.
        QTest::newRow("wide to square") << QSize(400, 200) << QRect(100, 0, 200, 200) << QSize(208, 208);
        QTest::newRow("tall to square") << QSize(200, 400) << QRect(0, 100, 200, 200) << QSize(208, 208);
        // A 2:1 target keeps the full width of 100 and half the height, from (100 - 50) / 2 = 25.
        QTest::newRow("square to wide") << QSize(100, 100) << QRect(0, 25, 100, 50) << QSize(50, 25);
        QTest::newRow("same shape") << QSize(300, 150) << QRect(0, 0, 300, 150) << QSize(60, 30);
    }
    void fillTakesTheCentredPartOfTheTargetsShape()
    {
        QFETCH(QSize, source);
        QFETCH(QRect, taken);
        QFETCH(QSize, target);
        const QImage result = ImageResize::resizedToFill(marked(source, taken), target);
        QCOMPARE(result.size(), target);
        QVERIFY(greenInside(result));
    }

    void dataIsReencodedAtTheSize()
    {
        const QImage source = marked(QSize(400, 200), QRect(100, 0, 200, 200));
        // The input is PNG both times, so the JPEG pass also shows that the output format need not
        // be that of the input.
        for (const char *format : {"png", "jpeg"}) {
            const std::optional<QByteArray> data =
                ImageResize::resizedImageData(encode(source, "png"), QSize(208, 208), format, 1.0);
            QVERIFY(data);
            QImage decoded;
            QVERIFY(decoded.loadFromData(*data, format));
            QCOMPARE(decoded.size(), QSize(208, 208));
        }
    }

    void failuresGiveNothing()
    {
        // A valid image, so that the last two failures can only come from the format name and the
        // empty size.
        const QByteArray png = encode(marked(QSize(4, 4), QRect(0, 0, 4, 4)), "png");
        QVERIFY(!ImageResize::resizedImageData(QByteArrayLiteral("not an image"), QSize(208, 208), "png", 1));
        QVERIFY(!ImageResize::resizedImageData(QByteArray(), QSize(208, 208), "png", 1));
        QVERIFY(!ImageResize::resizedImageData(png, QSize(208, 208), "no-such-format", 1));
        QVERIFY(!ImageResize::resizedImageData(png, QSize(0, 0), "png", 1));
    }
};

QTEST_MAIN(tst_ImageResize)
#include "tst_ImageResize.moc"
