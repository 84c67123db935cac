/*
 * Checks a text finder on images painted here: those with words must give at least one rectangle,
 * inside the image and near the place of drawing, and those without must give none. The functions
 * ending in `_data` build the images, and the test of the same name runs once for each row.
 * Drawing text needs fonts, hence the GUI application in the main macro.
 */
#include "Platform/TextRectangles.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {
// A screenful's corner as a program would show it: dark words on a light window.
QImage page(const QSize &size, const QStringList &lines)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before anything is drawn.
    image.fill(QColor(0xf6, 0xf6, 0xf6));
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // `drawText` takes the baseline, so letters stand above this y: the first line sits on 30, the
    // second on 54.
    int y = 30;
    for (const QString &line : lines) {
        painter.drawText(20, y, line);
        y += 24;
    }
    return image;
}
} // namespace

class tst_TextRectangles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textIsFound_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("two lines") << page({480, 120},
                                           {QStringLiteral("The quick brown fox jumps over the lazy dog"),
                                            QStringLiteral("and runs off into the woods again.")});
        // A double click's area: one word and 40 points around it.
        QTest::newRow("one word") << page({130, 45}, {QStringLiteral("selection")});
        QImage dark = page({300, 60}, {QStringLiteral("Light words on a dark window")});
        // Turns the light ground 0xf6 into 0x09 and the dark letters 0x20 into 0xdf, so text must
        // be found whichever of the two is lighter.
        dark.invertPixels();
        QTest::newRow("dark look") << dark;
    }
    void textIsFound()
    {
        QFETCH(QImage, image);
        const QList<QRect> lines = TextRectangles::find(image);
        QVERIFY(!lines.isEmpty());
        for (const QRect &line : lines)
            QVERIFY(image.rect().contains(line));
        // The first line rises from its baseline at 30, so its top is well below 40; a result that
        // begins further down has missed it.
        QVERIFY(lines.first().top() < 40); // the first line, where it was drawn
    }

    void noTextNothingFound_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("null") << QImage();
        QTest::newRow("plain") << page({300, 100}, {});
        // Colours change everywhere but gently: red by at most 1 from one column to the next,
        // green by at most 3 from row to row, so no edge arises that could pass for a letter.
        QImage gradient(300, 100, QImage::Format_RGB32);
        for (int y = 0; y < gradient.height(); ++y)
            for (int x = 0; x < gradient.width(); ++x)
                gradient.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 100, 128));
        QTest::newRow("gradient") << gradient;
        QImage noise(300, 100, QImage::Format_RGB32);
        // The fixed seed gives the same noise on every run, so a failure can be repeated. It is
        // the opposite of the gradient: strong contrast at nearly every pixel, but no lines.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000);
        QTest::newRow("noise") << noise;
        // Crisp edges without letters; the rounded box is 32 pixels high, like a button with no
        // caption.
        QImage shapes = page({300, 100}, {});
        {
            // The inner block ends the painter before the image is handed to the row.
            QPainter painter(&shapes);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(0x33, 0x77, 0xdd));
            painter.drawRoundedRect(QRectF(20, 30, 90, 32), 6, 6);
            painter.setBrush(QColor(0xdd, 0x55, 0x33));
            painter.drawEllipse(QRectF(150, 10, 80, 80));
        }
        QTest::newRow("shapes") << shapes;
    }
    void noTextNothingFound()
    {
        QFETCH(QImage, image);
        QVERIFY(TextRectangles::find(image).isEmpty());
    }

    // A drag across a large screen is analysed at a bounded size, the rectangles still in its own pixels.
    void aLargeImageIsScaledDown()
    {
        const QImage image =
            page({5120, 2880}, {QStringLiteral("Words near the top left corner of a large screen")})
                .transformed(QTransform::fromScale(1, 1));
        QImage big = image;
        {
            QPainter painter(&big);
            QFont font;
            font.setPixelSize(48);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(200, 1500, QStringLiteral("A heading in the middle of the screen"));
        }
        const QList<QRect> lines = TextRectangles::find(big);
        QVERIFY(!lines.isEmpty());
        // The heading's baseline is 1500 and its font 48 pixels, so it fits between 1300 and 1700
        // in the image's own pixels. Rectangles left in a reduced size would miss that band: at
        // half size the heading would lie near 750. The small line in the corner is not required
        // to be found.
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QRect &line) { return line.top() > 1300 && line.bottom() < 1700; }));
    }
};

QTEST_MAIN(tst_TextRectangles)
#include "tst_TextRectangles.moc"
