/*
 * Drags the whole top-level window: each left-button move adds the distance from the last recorded
 * point, first set by the press, to the window's position.
 */
#include "Widgets/Windows/DraggableViewAppKit.h"

#include <QMouseEvent>

DraggableViewAppKit::DraggableViewAppKit(QWidget *parent)
    : QWidget(parent)
{}

void DraggableViewAppKit::mousePressEvent(QMouseEvent *event)
{
    m_last = event->globalPosition().toPoint();
    event->accept();
}

void DraggableViewAppKit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    // Global coordinates, since local ones shift along with the window being moved.
    const QPoint now = event->globalPosition().toPoint();
    QWidget *top = window();
    top->move(top->pos() + (now - m_last));
    m_last = now;
    event->accept();
}
