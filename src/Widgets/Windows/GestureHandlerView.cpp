/*
 * Turns a left press and release into one call of the tap action, with the press remembered in
 * between.
 */
#include "Widgets/Windows/GestureHandlerView.h"

#include <QApplication>
#include <QMouseEvent>

GestureHandlerView::GestureHandlerView(std::function<void()> tapAction, QWidget *parent)
    : QWidget(parent)
    , m_tapAction(std::move(tapAction))
{}

void GestureHandlerView::handleTapGesture()
{
    if (m_tapAction)
        m_tapAction();
}

void GestureHandlerView::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed meanwhile clears the mark, so the left release that follows is no
    // tap.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    event->accept();
}

void GestureHandlerView::mouseReleaseEvent(QMouseEvent *event)
{
    // The distance is horizontal plus vertical: with a limit of 10, an offset of 6 and 3 is a tap,
    // 6 and 4 is not.
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance();
    m_pressed = false;
    if (tap)
        handleTapGesture();
}
