#include "ViewComponents/KSAnimationPanel.h"

#include <QPropertyAnimation>

KSAnimationPanel::KSAnimationPanel(QWidget *parent, WindowState *windowState)
    : KSPanel(parent, windowState)
{}

double KSAnimationPanel::animationResizeTime(const QRect &) const
{
    return m_time;
}

void KSAnimationPanel::setFrame(const QRect &frame, bool animate)
{
    if (m_animation)
        m_animation->stop();
    if (!animate) {
        setGeometry(frame);
        return;
    }
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(int(animationResizeTime(frame) * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(geometry());
    animation->setEndValue(frame);
    connect(animation, &QPropertyAnimation::finished, this, &KSAnimationPanel::frameAnimationFinished);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
