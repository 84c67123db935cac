/*
 * Translates the application's mouse events into monitor events with global positions. The filter
 * is installed only while some event is wanted: wantedChanged() adds or removes it, and
 * eventFilter() dispatches what matches and returns false, so normal delivery goes on.
 */
#include "Widgets/Modifiers/LocalMouseMonitor.h"

#include <QCoreApplication>
#include <QMouseEvent>

LocalMouseMonitor &LocalMouseMonitor::shared()
{
    static LocalMouseMonitor *monitor = new LocalMouseMonitor;
    return *monitor;
}

void LocalMouseMonitor::wantedChanged(EventMask wanted)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Only a change between nothing and something wanted touches the filter. Without an
    // application m_installed keeps its value, so a later call can still install it.
    if (!app || bool(wanted) == m_installed)
        return;
    m_installed = bool(wanted);
    if (m_installed)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

bool LocalMouseMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A widget's mouse event reaches its window first and the widget after: take it at the window only.
    if (!watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = mouse->globalPosition();
    if (type == QEvent::MouseMove) {
        // A move event carries no button() of its own, so a drag is told by the buttons held; with
        // left and right both down it counts as a left drag.
        if (mouse->buttons() & Qt::LeftButton)
            dispatch(LeftMouseDragged, at);
        else if (mouse->buttons() & Qt::RightButton)
            dispatch(RightMouseDragged, at);
        else
            dispatch(MouseMoved, at);
    } else if (mouse->button() == Qt::LeftButton) {
        dispatch(type == QEvent::MouseButtonPress ? LeftMouseDown : LeftMouseUp, at);
    } else if (mouse->button() == Qt::RightButton) {
        // Presses and releases of other buttons dispatch nothing, though a move with only the
        // middle button held counts as MouseMoved.
        dispatch(type == QEvent::MouseButtonPress ? RightMouseDown : RightMouseUp, at);
    }
    return false;
}
