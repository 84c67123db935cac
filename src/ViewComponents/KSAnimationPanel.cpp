/*
 * Moves a panel to a new frame, at once or by animation, and reports each geometry it passes
 * through. Move and resize events and animation steps all end in reportFrame, which drops repeats.
 */
#include "ViewComponents/KSAnimationPanel.h"

#include <QPropertyAnimation>

KSAnimationPanel::KSAnimationPanel(QWidget *parent, WindowState *windowState, Qt::WindowFlags extraFlags)
    : KSPanel(parent, windowState, extraFlags)
    , m_reported(geometry())
{}

double KSAnimationPanel::animationResizeTime(const QRect &) const
{
    return m_time;
}

void KSAnimationPanel::setFrame(const QRect &frame, bool animate)
{
    // Two running animations would both write the geometry. One stopped midway does not emit
    // finished.
    if (m_animation)
        m_animation->stop();
    // Seconds to whole milliseconds: 0.25 gives 250, and anything below 0.001 gives 0, which sets
    // the frame directly.
    const int duration = int(animationResizeTime(frame) * 1000);
    if (!animate || duration <= 0) {
        setGeometry(frame);
        reportFrame();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(geometry());
    animation->setEndValue(frame);
    // A hidden panel gets no move events: each step is reported here.
    connect(animation, &QVariantAnimation::valueChanged, this, &KSAnimationPanel::reportFrame);
    connect(animation, &QPropertyAnimation::finished, this, &KSAnimationPanel::frameAnimationFinished);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KSAnimationPanel::moveEvent(QMoveEvent *event)
{
    KSPanel::moveEvent(event);
    reportFrame();
}

void KSAnimationPanel::resizeEvent(QResizeEvent *event)
{
    KSPanel::resizeEvent(event);
    reportFrame();
}

void KSAnimationPanel::reportFrame()
{
    // A change of both position and size raises two events; only the first gets past this test.
    if (geometry() == m_reported)
        return;
    m_reported = geometry();
    Q_EMIT frameChanged(m_reported);
}
