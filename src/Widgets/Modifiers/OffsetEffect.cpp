/*
 * Paints a widget's rendering at a shifted position through a temporary painter translation.
 */
#include "Widgets/Modifiers/OffsetEffect.h"

#include <QPainter>

OffsetEffect::OffsetEffect(const QPointF &offset, QObject *parent)
    : QGraphicsEffect(parent)
    , m_offset(offset)
{}

void OffsetEffect::draw(QPainter *painter)
{
    painter->save();
    painter->translate(m_offset);
    drawSource(painter);
    // Undoes the shift, which would otherwise move later drawing with this painter.
    painter->restore();
}
