/*
 * Paints one colour at an adjustable opacity and emits clicked() when the left button is released
 * inside it.
 */
#include "Widgets/Modifiers/ModalMaskView.h"

#include <QMouseEvent>
#include <QPainter>

ModalMaskView::ModalMaskView(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{}

void ModalMaskView::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    update();
}

void ModalMaskView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Multiplies with the colour's own alpha: alpha 0.5 at opacity 0.5 paints at 0.25.
    painter.setOpacity(m_opacity);
    painter.fillRect(rect(), m_color);
}

void ModalMaskView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the press belongs to the mask, so the release comes here too
}

void ModalMaskView::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the mask before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
