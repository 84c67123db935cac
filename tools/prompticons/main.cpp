// Draws the built-in prompts' icons and the generic prompt image as single-colour line icons on a 16 × 16
// grid and writes each as "<name>.png" (16 px) and "<name>@2x.png" (32 px). Views that tint icons use only
// the alpha; the chat page shows them as drawn, so the colour is one that reads on the page's light and dark
// bubbles.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

const QColor inkColour(0x63, 0x66, 0xf1);
constexpr qreal strokeWidth = 1.5;

using Drawing = void (*)(QPainter &);

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

void dot(QPainter &painter, QPointF centre, qreal radius)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(inkColour);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

// Formatting: text lines of varied length, aligned left.
void drawFormat(QPainter &p)
{
    p.drawLine(QPointF(2.5, 3.5), QPointF(13.5, 3.5));
    p.drawLine(QPointF(2.5, 6.5), QPointF(10, 6.5));
    p.drawLine(QPointF(2.5, 9.5), QPointF(13.5, 9.5));
    p.drawLine(QPointF(2.5, 12.5), QPointF(8, 12.5));
}

// Summary: three key points.
void drawSummarize(QPainter &p)
{
    for (qreal y : {4.0, 8.0, 12.0}) {
        dot(p, QPointF(3, y), 1.1);
        p.drawLine(QPointF(6, y), QPointF(13.5, y));
    }
}

// Code: angle brackets around a slash.
void drawExplainCode(QPainter &p)
{
    p.drawPath(polyline({{5, 4}, {1.75, 8}, {5, 12}}));
    p.drawPath(polyline({{11, 4}, {14.25, 8}, {11, 12}}));
    p.drawLine(QPointF(9.25, 3), QPointF(6.75, 13));
}

// Spelling and grammar: a letter A with a check mark.
void drawGrammar(QPainter &p)
{
    p.drawPath(polyline({{1.5, 12.5}, {4.75, 3}, {8, 12.5}}));
    p.drawLine(QPointF(2.7, 9), QPointF(6.8, 9));
    p.drawPath(polyline({{9.75, 10.5}, {11.5, 12.25}, {14.5, 8.25}}));
}

// Explanation: a light bulb.
void drawExplain(QPainter &p)
{
    QPainterPath bulb;
    bulb.moveTo(6.25, 11.25);
    bulb.lineTo(6.25, 10.4);
    bulb.cubicTo(4.6, 9.6, 3.5, 8.2, 3.5, 6.5);
    bulb.cubicTo(3.5, 4, 5.5, 2, 8, 2);
    bulb.cubicTo(10.5, 2, 12.5, 4, 12.5, 6.5);
    bulb.cubicTo(12.5, 8.2, 11.4, 9.6, 9.75, 10.4);
    bulb.lineTo(9.75, 11.25);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.drawLine(QPointF(6.5, 14), QPointF(9.5, 14));
}

// Writing: a pencil.
void drawWrite(QPainter &p)
{
    QPainterPath pencil = polyline({{2.5, 13.5}, {3.1, 10.4}, {10.6, 2.9}, {13.1, 5.4}, {5.6, 12.9}});
    pencil.closeSubpath();
    p.drawPath(pencil);
    p.drawLine(QPointF(9, 4.5), QPointF(11.5, 7));
}

// Translation: a globe.
void drawTranslate(QPainter &p)
{
    p.drawEllipse(QPointF(8, 8), 6.25, 6.25);
    p.drawEllipse(QPointF(8, 8), 2.6, 6.25);
    p.drawLine(QPointF(1.75, 8), QPointF(14.25, 8));
}

// A question: a question mark in a circle.
void drawQuestion(QPainter &p)
{
    p.drawEllipse(QPointF(8, 8), 6.25, 6.25);
    QPainterPath mark;
    mark.moveTo(6, 6.4);
    mark.cubicTo(6, 5.1, 6.9, 4.4, 8, 4.4);
    mark.cubicTo(9.2, 4.4, 10, 5.2, 10, 6.2);
    mark.cubicTo(10, 7.6, 8, 7.8, 8, 9.3);
    p.drawPath(mark);
    dot(p, QPointF(8, 11.6), 0.95);
}

// Shown for a prompt whose icon is missing: a rounded tile with a small spark.
void drawPlaceholder(QPainter &p)
{
    p.drawRoundedRect(QRectF(2.25, 2.25, 11.5, 11.5), 3, 3);
    QPainterPath spark =
        polyline({{8, 5}, {8.9, 7.1}, {11, 8}, {8.9, 8.9}, {8, 11}, {7.1, 8.9}, {5, 8}, {7.1, 7.1}});
    spark.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(inkColour);
    p.drawPath(spark);
    p.restore();
}

// A prompt of the user's own: a rounded tile that the view writes the title's first character on.
void drawCustom(QPainter &p)
{
    p.drawRoundedRect(QRectF(1.75, 1.75, 12.5, 12.5), 3.5, 3.5);
}

QImage render(Drawing draw, int scale)
{
    QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(QPen(inkColour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: prompticons <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QList<std::pair<QString, Drawing>> icons{
        {QStringLiteral("format_icon"), drawFormat},
        {QStringLiteral("summarize_icon"), drawSummarize},
        {QStringLiteral("explaincode_icon"), drawExplainCode},
        {QStringLiteral("grammar_icon"), drawGrammar},
        {QStringLiteral("explain_icon"), drawExplain},
        {QStringLiteral("write_icon"), drawWrite},
        {QStringLiteral("translate_icon"), drawTranslate},
        {QStringLiteral("question_icon"), drawQuestion},
        {QStringLiteral("prompt_placeholder_icon"), drawPlaceholder},
        {QStringLiteral("prompt_setting_custom"), drawCustom},
    };
    for (const auto &[name, draw] : icons) {
        for (int scale : {1, 2}) {
            const QString file = out.filePath(name + (scale == 1 ? QString() : QStringLiteral("@2x")) +
                                              QStringLiteral(".png"));
            if (!render(draw, scale).save(file, "PNG")) {
                err << "cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
