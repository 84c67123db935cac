/*
 * Paints one line of text itself, shortening it at paint time to the current width, so a resize
 * needs no stored result. setText keeps the accessible name, the layout's size hint and the
 * picture in step with the text.
 */
#include "Widgets/ElidedLabel.h"

#include "Widgets/Style/NamedColor.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Inside a button the inherited role would be the button's text colour.
    setForegroundRole(QPalette::WindowText);
}

ElidedLabel::ElidedLabel(int pixelSize, const QString &colorName, QWidget *parent)
    : ElidedLabel(parent)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    NamedColor::setRole(this, QPalette::WindowText, colorName);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to be told as well as the widget
    // repainted.
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

// A text 40.2 pixels wide gives 41 + 1 = 42.
QSize ElidedLabel::sizeHint() const
{
    // Rounded up: a label given exactly its text's width shows it whole.
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))) + 1, fontMetrics().height()};
}

// Zero width lets a layout squeeze the label below its text's width, which is when the ellipsis
// appears.
QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
