/*
 * Turns mouse events on the watched widget into moves of its window. A left press either starts a
 * system resize and is swallowed, or records where the pointer and the window are; later moves are
 * measured from that record until the button is released.
 */
#include "Widgets/Windows/WindowBackgroundDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowBackgroundDrag::WindowBackgroundDrag(QWidget *watched)
    : QObject(watched)
    , m_watched(watched)
{
    watched->installEventFilter(this);
}

bool WindowBackgroundDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint at = mouse->globalPosition().toPoint();
        if (startResize(at))
            return true;
        m_pressed = true;
        m_moving = false;
        m_pressAt = at;
        // Moves add the pointer's whole way since the press to this position, so no error builds
        // up: window at (50, 40), pointer from (100, 100) to (110, 95), gives (60, 35).
        m_windowAt = m_watched->window()->pos();
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint delta = mouse->globalPosition().toPoint() - m_pressAt;
        // A zero delta is skipped only before the drag begins; later it must still bring the
        // window back to its start.
        if (delta.isNull() && !m_moving)
            break;
        if (!m_moving) {
            m_moving = true;
            Q_EMIT willMove();
        }
        m_watched->window()->move(m_windowAt + delta);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = false;
        break;
    default:
        break;
    }
    return false;
}

bool WindowBackgroundDrag::startResize(const QPoint &globalPos)
{
    QWidget *window = m_watched->window();
    if (m_resizeMargin <= 0 || !window->windowHandle())
        return false;
    const QRect frame = window->geometry();
    Qt::Edges edges;
    if (globalPos.x() < frame.left() + m_resizeMargin)
        edges |= Qt::LeftEdge;
    // right() is the last pixel inside: with left 100, width 200 and margin 5, x from 100 to 104
    // and from 295 to 299 count as edges.
    if (globalPos.x() > frame.right() - m_resizeMargin)
        edges |= Qt::RightEdge;
    if (globalPos.y() < frame.top() + m_resizeMargin)
        edges |= Qt::TopEdge;
    if (globalPos.y() > frame.bottom() - m_resizeMargin)
        edges |= Qt::BottomEdge;
    // If the platform refuses the resize this is false, and the press becomes an ordinary drag.
    return edges && window->windowHandle()->startSystemResize(edges);
}
