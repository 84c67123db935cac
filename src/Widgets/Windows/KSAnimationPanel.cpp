/*
 * Moves the panel to a requested frame at once, by a property animation, or by an animation held
 * back until the window is exposed. At most one change is pending or running, because setFrame()
 * drops the earlier one first. Every route ends in reportFrame(), which filters out repeats.
 */
#include "Widgets/Windows/KSAnimationPanel.h"

#include <QPropertyAnimation>
#include <QTimer>
#include <QWindow>

KSAnimationPanel::KSAnimationPanel(QWidget *parent, WindowState *windowState, Qt::WindowFlags extraFlags)
    : KSPanel(parent, windowState, extraFlags)
    , m_reported(geometry())
    , m_waitLimit(new QTimer(this))
{
    m_waitLimit->setSingleShot(true);
    connect(m_waitLimit, &QTimer::timeout, this, &KSAnimationPanel::startWaitingChange);
    // The handle already exists here, because the KSPanel constructor creates the native window.
    windowHandle()->installEventFilter(this);
}

double KSAnimationPanel::animationResizeTime(const QRect &) const
{
    return m_time;
}

void KSAnimationPanel::setFrame(const QRect &frame, bool animate)
{
    // Stopped midway, the old animation deletes itself without emitting finished, so a replaced
    // change gives no frameAnimationFinished.
    if (m_animation)
        m_animation->stop();
    m_waiting.reset();
    m_waitLimit->stop();
    // Whole milliseconds: 0.2 s gives 200, while anything under 0.001 s gives 0 and takes the
    // immediate path.
    const int duration = int(animationResizeTime(frame) * 1000);
    if (!animate || duration <= 0) {
        setGeometry(frame);
        reportFrame();
        return;
    }
    if (isVisible() && !windowHandle()->isExposed()) {
        m_waiting = frame;
        // The timer bounds the wait, so the change still starts if no exposure comes.
        m_waitLimit->start(duration);
        return;
    }
    animateTo(frame);
}

bool KSAnimationPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager has placed the new window (its configure notice comes before the exposure).
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        startWaitingChange();
    return KSPanel::eventFilter(watched, event);
}

void KSAnimationPanel::hideEvent(QHideEvent *event)
{
    KSPanel::hideEvent(event);
    // A change still waiting when the panel is hidden is applied at once, without
    // frameAnimationFinished.
    if (m_waiting) {
        m_waitLimit->stop();
        setGeometry(*std::exchange(m_waiting, std::nullopt));
        reportFrame();
    }
}

// Reached from both the exposure and the timer; the first one empties m_waiting, so the other
// starts nothing.
void KSAnimationPanel::startWaitingChange()
{
    m_waitLimit->stop();
    if (m_waiting)
        animateTo(*std::exchange(m_waiting, std::nullopt));
}

void KSAnimationPanel::animateTo(const QRect &frame)
{
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(int(animationResizeTime(frame) * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Read only now, so that a change that waited starts from where the window manager put the
    // panel.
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
    // One step can arrive through the move event, the resize event and the animation; only the
    // first is emitted.
    if (geometry() == m_reported)
        return;
    m_reported = geometry();
    Q_EMIT frameChanged(m_reported);
}
