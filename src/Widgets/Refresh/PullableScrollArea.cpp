/*
 * Turns wheel turns and left-button drags at the top of the content into a pull distance, shown as
 * a shift of the viewport's top margin. Both inputs go through pullTo, which stores the distance,
 * moves the viewport and emits pulledChanged. letGo animates the distance back to 0 along the same
 * path, so listeners see each step of the return.
 */
#include "Widgets/Refresh/PullableScrollArea.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

PullableScrollArea::PullableScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_letGo(new QTimer(this))
    , m_springBack(new QVariantAnimation(this))
{
    m_letGo->setSingleShot(true);
    m_letGo->setInterval(letGoMs);
    connect(m_letGo, &QTimer::timeout, this, &PullableScrollArea::letGo);
    m_springBack->setDuration(200);
    m_springBack->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_springBack, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { pullTo(value.toReal()); });
}

bool PullableScrollArea::atTop() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

bool PullableScrollArea::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // One notch gives 120 / 120 * 15 = 15 points; a device that reports pixels moves the
        // content by just those.
        const qreal delta = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() / 120.0 * pointsPerNotch
                                                         : qreal(wheel->pixelDelta().y());
        // Turning back shrinks an open pull before the content scrolls: a pull of 10 and a delta
        // of -15 end at 0, not at -5.
        if ((delta > 0 && atTop()) || (delta < 0 && m_pulled > 0)) {
            m_springBack->stop();
            pullTo(qMax<qreal>(0, m_pulled + delta));
            m_letGo->start();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && atTop())
            m_dragStart = static_cast<QMouseEvent *>(event)->position().y();
        break;
    case QEvent::MouseMove:
        // -1 stands for no drag, so moves without a left press at the top go to the base class.
        if (m_dragStart >= 0) {
            // Rubber band: the content follows half the pointer's way.
            pullTo(qMax<qreal>(0, (static_cast<QMouseEvent *>(event)->position().y() - m_dragStart) / 2));
            if (m_pulled > 0)
                return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragStart >= 0) {
            m_dragStart = -1;
            letGo();
        }
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

void PullableScrollArea::setRestInset(int inset)
{
    if (inset == m_restInset)
        return;
    m_restInset = inset;
    // The pull is cut to whole points: an inset of -24 and a pull of 10.7 give a margin of -14.
    setViewportMargins(0, m_restInset + int(m_pulled), 0, 0);
}

void PullableScrollArea::pullTo(qreal distance)
{
    m_pulled = distance;
    // A negative top margin puts the viewport's top above ours: the part above is clipped away.
    setViewportMargins(0, m_restInset + int(distance), 0, 0);
    Q_EMIT pulledChanged(distance);
}

void PullableScrollArea::letGo()
{
    // A button release can come while the wheel timer still runs; left running, it would start the
    // spring-back a second time.
    m_letGo->stop();
    if (m_pulled <= 0)
        return;
    m_springBack->stop();
    m_springBack->setStartValue(m_pulled);
    m_springBack->setEndValue(0.0);
    m_springBack->start();
}
