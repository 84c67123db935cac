/*
 * Wraps text with QTextLayout up to a line limit and paints the lines one by one. shownLines()
 * serves both the height and the painting, so the measured height fits what is drawn; it lays the
 * text out again on each call. Changes that affect the size also call updateGeometry(), so that
 * the parent layout asks for the height again.
 */
#include "Widgets/LineLimitedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

LineLimitedLabel::LineLimitedLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    // Not fixed vertically: a fixed policy caps the height at the one-line hint, below what wrapping needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void LineLimitedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LineLimitedLabel::setAlignment(Qt::Alignment alignment)
{
    // Alignment never changes the size, so a repaint is enough.
    m_alignment = alignment;
    update();
}

void LineLimitedLabel::setLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    updateGeometry();
    update();
}

QStringList LineLimitedLabel::shownLines(int width) const
{
    if (width < 0)
        width = this->width();
    if (m_text.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(m_text, font());
    QTextOption option;
    // A word wider than the line is broken inside instead of running over the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int rest = 0;
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The index of the first character not yet laid out; if it lies before the text's end at
        // the last allowed line, something is left over.
        rest = line.textStart() + line.textLength();
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
        // For "one two three" on two lines that break after each word, rest is 8 of 13, so the
        // second line is elided from "two three".
        if (lines.size() == m_maxLines && rest < m_text.size()) {
            // What does not fit runs into the last line, cut with an ellipsis.
            lines.last() =
                fontMetrics().elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    return lines;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // Empty text still counts as one line, so the label does not collapse.
    const int count = int(qMax<qsizetype>(1, shownLines(width).size()));
    // Three lines of height 16 with spacing 4 need 48 + 8 = 56.
    return count * fontMetrics().height() + (count - 1) * m_lineSpacing;
}

QSize LineLimitedLabel::sizeHint() const
{
    const int natural = fontMetrics().horizontalAdvance(m_text);
    // Before the widget has a width, the text's one-line width stands in.
    const int width = this->width() > 0 ? this->width() : natural;
    return {natural, heightForWidth(width)};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void LineLimitedLabel::changeEvent(QEvent *event)
{
    // A style sheet's font reaches the widget here.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // The same step as in heightForWidth(); the two must change together.
    const int step = fontMetrics().height() + m_lineSpacing;
    int top = 0;
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(0, top, width(), fontMetrics().height()),
                         int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        top += step;
    }
}
