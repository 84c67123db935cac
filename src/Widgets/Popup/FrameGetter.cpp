#include "Widgets/Popup/FrameGetter.h"

#include <QEvent>
#include <QWidget>

FrameGetter::FrameGetter(QWidget *view, Measure measure)
    : QObject(view)
    , m_view(view)
    , m_measure(std::move(measure))
{
    watchAncestors();
    layoutHappened();
}

void FrameGetter::watchAncestors()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    // The view and every ancestor below its window: a move of any of them moves the view in its window.
    for (QWidget *w = m_view; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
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
    return stored.toAlignedRect() != measured.toAlignedRect();
}

bool FrameGetter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange: // a view put into a layout after it was made has new ancestors
        watchAncestors();
        layoutHappened();
        break;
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
