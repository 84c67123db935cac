/*
 * Reports a view's frame, taken from the given measure or else from its place in the window, when
 * it moves to other whole pixels. Moves, resizes and shows schedule one queued update(), which
 * measures and emits.
 */
#include "ViewComponents/Popup/FrameGetter.h"

#include <QEvent>
#include <QWidget>

FrameGetter::FrameGetter(QWidget *view, Measure measure)
    : QObject(view)
    , m_view(view)
    , m_measure(std::move(measure))
{
    // Ancestors are watched too, as moving one shifts the view in the window without sending the
    // view an event.
    for (QWidget *w = view; w; w = w->isWindow() ? nullptr : w->parentWidget())
        w->installEventFilter(this);
    layoutHappened();
}

void FrameGetter::layoutHappened()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &FrameGetter::update, Qt::QueuedConnection);
}

bool FrameGetter::changesFrame(const QRectF &stored, const QRectF &measured)
{
    // At x 0, widths of 10.2 and 10.7 both align to 11, so that is no change.
    return stored.toAlignedRect() != measured.toAlignedRect();
}

bool FrameGetter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        layoutHappened();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FrameGetter::update()
{
    // Cleared first, so a layout set off by frameChanged can schedule another pass.
    m_scheduled = false;
    if (!m_view)
        return;
    const QRectF measured =
        m_measure ? m_measure() : QRectF(m_view->mapTo(m_view->window(), QPointF(0, 0)), m_view->size());
    if (!changesFrame(m_frame, measured))
        return;
    m_frame = measured;
    Q_EMIT frameChanged(measured);
}
