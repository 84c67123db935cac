/*
 * Filters a view's mouse events and runs the stored action when the left button goes down and up
 * less than 10 points apart. The global press position links the two events. A tap consumes its
 * release; presses and longer moves pass on.
 */
#include "Widgets/Popup/TapAction.h"

#include <QMouseEvent>
#include <QWidget>
#include <QtMath>

namespace {
// A press that moved further than this became a drag.
constexpr qreal tapSlop = 10;
} // namespace

TapAction *TapAction::attach(QWidget *view, bool condition, std::function<void()> action)
{
    return condition ? new TapAction(view, std::move(action)) : nullptr;
}

TapAction::TapAction(QWidget *view, std::function<void()> action)
    : QObject(view)
    , m_action(std::move(action))
{
    view->installEventFilter(this);
}

bool TapAction::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so the second tap of a quick pair
    // counts too.
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedAt = mouse->globalPosition();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressedAt)
            break;
        // Exchanging clears the position, so another tap needs a new press. Moving 6 across and 8
        // down gives 10, which is no tap.
        const QPointF moved = mouse->globalPosition() - *std::exchange(m_pressedAt, std::nullopt);
        if (qHypot(moved.x(), moved.y()) < tapSlop) {
            m_action();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
