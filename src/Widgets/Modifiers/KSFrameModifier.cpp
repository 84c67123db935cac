/*
 * Measures a view against the origin of its coordinate space and forwards each changed frame to a
 * callback. A FrameGetter is given the measuring function, and its frameChanged signal leads
 * through reported(), where a subclass can alter the frame.
 */
#include "Widgets/Modifiers/KSFrameModifier.h"

#include "Widgets/Popup/FrameGetter.h"

#include <QWidget>

KSFrameModifier::KSFrameModifier(QWidget *view, CoordinateSpace coor, Receiver receive)
    : QObject(view)
    , m_view(view)
    , m_coor(std::move(coor))
    , m_receive(std::move(receive))
{
    // A hidden view has no settled frame: it keeps the last one until it shows.
    auto *getter = new FrameGetter(view, [this] { return m_view->isVisible() ? measure() : m_measured; });
    getter->setParent(this);
    connect(getter, &FrameGetter::frameChanged, this, [this](const QRectF &frame) {
        // Stored as measured, not as reported: a hidden view hands this value back to the getter.
        m_measured = frame;
        m_receive(reported(frame));
    });
}

QRectF KSFrameModifier::measure() const
{
    QWidget *origin = m_coor.origin(m_view);
    // When the view is its own origin, as in local space, the frame starts at 0,0.
    const QPoint topLeft = origin == m_view ? QPoint() : m_view->mapTo(origin, QPoint());
    return QRectF(topLeft, m_view->size());
}

KSFrameModifier *onGlobalFrameChange(QWidget *view, KSFrameModifier::Receiver receive)
{
    return new KSFrameModifier(view, CoordinateSpace::global(), std::move(receive));
}
