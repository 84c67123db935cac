/*
 * Watches a view and its ancestors through event filters and measures the view's place once the
 * event loop turns. Events only request a measurement, so a burst of layout changes ends in one.
 * The callback runs only when the resulting frame differs from the last one.
 */
#include "ViewComponents/KSFrameModifier.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

KSFrameModifier::KSFrameModifier(QWidget *view, CoordinateSpace coor, Receiver receive)
    : QObject(view)
    , m_view(view)
    , m_coor(std::move(coor))
    , m_receive(std::move(receive))
{
    watchAncestors();
    // Deferred, so a derived class is fully built before its reported() is called.
    scheduleMeasure();
}

void KSFrameModifier::watchAncestors()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    // The view and every ancestor below the window: a move of any of them moves the view in its window.
    for (QWidget *w = m_view; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // The window itself is watched too, and the loop ends there.
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool KSFrameModifier::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // The chain of ancestors is different now, so the old filters are removed and new ones
        // set.
        watchAncestors();
        scheduleMeasure();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        scheduleMeasure();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KSFrameModifier::scheduleMeasure()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // With this as context, the timer does not fire after the object is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        measure();
    });
}

void KSFrameModifier::measure()
{
    // A hidden view is skipped; its Show event asks for a new measurement.
    if (!m_view->isVisible())
        return;
    QWidget *origin = m_coor.origin(m_view);
    const QPoint topLeft = origin == m_view ? QPoint() : m_view->mapTo(origin, QPoint());
    const QRectF frame = reported(QRectF(topLeft, m_view->size()));
    if (frame == m_last)
        return;
    // Stored before the call, so lastFrame() is already current inside the callback.
    m_last = frame;
    m_receive(frame);
}

KSFrameModifier *onGlobalFrameChange(QWidget *view, KSFrameModifier::Receiver receive)
{
    return new KSFrameModifier(view, CoordinateSpace::global(), std::move(receive));
}
