// Draws the thirty built-in bot avatars, small robot faces on coloured grounds, and the placeholder of a new
// bot. Square images: the views clip them to circles.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {
// Edge of the square image in pixels. The faces use fixed coordinates centred on x = 104, half of
// this, so changing it means moving them too.
constexpr int side = 208;

// Every feature comes from a remainder of n, so a number gives the same face on each run.
void drawFace(QPainter &painter, int n)
{
    // Hues step by 37 degrees and wrap: n = 10 gives 370 % 360 = 10, with saturation 70 + 25 = 95.
    // The head takes the opposite side of the colour wheel, here 190.
    const QColor ground = QColor::fromHsv((n * 37) % 360, 70 + (n % 3) * 25, 235);
    painter.fillRect(QRect(0, 0, side, side), ground);
    const QColor head = QColor::fromHsv((n * 37 + 180) % 360, 40 + (n % 4) * 20, 250);
    const QColor ink = QColor::fromHsv((n * 37 + 200) % 360, 160, 70);
    painter.setPen(Qt::NoPen);

    // Antenna: none, one or two.
    painter.setBrush(ink);
    const int antennas = n % 3;
    for (int i = 0; i < antennas; ++i) {
        // A single antenna stands at x = 104, a pair at 74 and 134.
        const int x = antennas == 1 ? side / 2 : side / 2 + (i == 0 ? -30 : 30);
        painter.drawRect(QRectF(x - 3, 38, 6, 24));
        painter.drawEllipse(QPointF(x, 36), 9, 9);
    }
    // Head: rounder or squarer by the number.
    QPainterPath face;
    // Runs from 14 to 50, staying under 54, half the head's height.
    const qreal radius = 14 + (n % 5) * 9;
    face.addRoundedRect(QRectF(44, 58, 120, 108), radius, radius);
    painter.fillPath(face, head);
    // Ears.
    painter.drawRoundedRect(QRectF(32, 96, 14, 34), 6, 6);
    // Both ears reach two pixels into the head, which leaves no gap.
    painter.drawRoundedRect(QRectF(162, 96, 14, 34), 6, 6);
    // Eyes: dots, rings or bars.
    const int eyes = (n / 3) % 3;
    // The eye kind changes every three numbers (3 to 5 rings, 6 to 8 bars, 9 to 11 dots) while the
    // antennas change with each, so the two combine freely.
    for (int x : {80, 128}) {
        if (eyes == 0) {
            painter.drawEllipse(QPointF(x, 104), 10, 10);
        } else if (eyes == 1) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ink, 6));
            painter.drawEllipse(QPointF(x, 104), 11, 11);
            // The second eye, and the grille mouth, rely on no pen and the ink brush being back.
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
        } else {
            painter.drawRoundedRect(QRectF(x - 13, 99, 26, 10), 5, 5);
        }
    }
    // Mouth: a smile or a grille.
    if (n % 2 == 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 200 to 340
        // degrees is the bottom of the ellipse, a smile.
        painter.drawArc(QRectF(82, 112, 44, 30), 200 * 16, 140 * 16);
        painter.setPen(Qt::NoPen);
    } else {
        // Bars start at 82, 94, 106 and 118, and the last ends at 126, the same span as the smile.
        for (int i = 0; i < 4; ++i)
            painter.drawRoundedRect(QRectF(82 + i * 12, 134, 8, 12), 3, 3);
    }
}

void drawPlaceholder(QPainter &painter)
{
    painter.fillRect(QRect(0, 0, side, side), QColor(0xe4, 0xe7, 0xee));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc5, 0xcb, 0xd6));
    painter.drawEllipse(QPointF(side / 2.0, 84), 38, 38);
    // The shoulders reach down to y = 254, so the image's edge at 208 cuts them off.
    painter.drawEllipse(QRectF(40, 134, 128, 120));
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: avatarimages <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int n = 1; n <= 30; ++n) {
        // A new QImage holds undefined pixels; drawFace() covers them all with its ground first.
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawFace(painter, n);
        painter.end();
        // The first image that cannot be written ends the run with exit code 1, leaving the
        // earlier ones in place.
        if (!save(image, QStringLiteral("%1/custom%2.png").arg(folder).arg(n)))
            return 1;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPlaceholder(painter);
    painter.end();
    return save(image, folder + QStringLiteral("/Cover-letter-avatar.png")) ? 0 : 1;
}
