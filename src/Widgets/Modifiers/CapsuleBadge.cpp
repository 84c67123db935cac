/*
 * Paints a fixed-size capsule in one colour and leaves any shift to a graphics effect.
 */
#include "Widgets/Modifiers/CapsuleBadge.h"

#include "Widgets/Modifiers/OffsetEffect.h"

#include <QPainter>

CapsuleBadge::CapsuleBadge(const QColor &color, qreal width, qreal height, const QPointF &offset,
                           QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    // Sizes round to whole units, so 7.5 becomes 8, and the radius follows the rounded height.
    setFixedSize(qRound(width), qRound(height));
    // Clicks go to whatever lies beneath the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!offset.isNull())
        setGraphicsEffect(new OffsetEffect(offset, this));
}

void CapsuleBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
