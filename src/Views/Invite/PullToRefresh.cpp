#include "Views/Invite/PullToRefresh.h"

#include "Models/Invite/PullTrigger.h"
#include "Widgets/Images/LoadingView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

PullToRefresh::PullToRefresh(QWidget *parent)
    : QScrollArea(parent)
    , m_trigger(new PullTrigger(this))
    , m_spinner(new LoadingView(QStringLiteral("loading"), QSize(20, 20), this))
    , m_letGo(new QTimer(this))
    , m_springBack(new QVariantAnimation(this))
{
    m_spinner->hide();
    m_letGo->setSingleShot(true);
    m_letGo->setInterval(letGoMs);
    connect(m_letGo, &QTimer::timeout, this, &PullToRefresh::letGo);
    m_springBack->setDuration(200);
    m_springBack->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_springBack, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { pullTo(value.toReal()); });
    connect(m_trigger, &PullTrigger::needRefreshChanged, m_spinner, &QWidget::setVisible);
    connect(m_trigger, &PullTrigger::refresh, this, &PullToRefresh::refresh);
}

bool PullToRefresh::atTop() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

bool PullToRefresh::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const qreal delta = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() / 120.0 * pointsPerNotch
                                                         : qreal(wheel->pixelDelta().y());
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

void PullToRefresh::pullTo(qreal distance)
{
    m_pulled = distance;
    // The content moves down; the spinner sits in the space it uncovers.
    setViewportMargins(0, int(distance), 0, 0);
    m_spinner->move((width() - m_spinner->width()) / 2, qMax(0, (int(distance) - m_spinner->height()) / 2));
    m_spinner->raise();
    m_trigger->pulled(distance);
}

void PullToRefresh::letGo()
{
    m_letGo->stop();
    if (m_pulled <= 0)
        return;
    m_springBack->stop();
    m_springBack->setStartValue(m_pulled);
    m_springBack->setEndValue(0.0);
    m_springBack->start();
}
