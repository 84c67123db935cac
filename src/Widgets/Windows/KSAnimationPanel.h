#pragma once

#include "Widgets/Windows/KSPanel.h"

#include <QPointer>

#include <optional>

class QPropertyAnimation;
class QTimer;

// A panel whose animated frame changes all last `time` seconds, however far the frame moves: the side bar
// is made of it.
class KSAnimationPanel : public KSPanel
{
    Q_OBJECT
public:
    explicit KSAnimationPanel(QWidget *parent = nullptr, WindowState *windowState = nullptr,
                              Qt::WindowFlags extraFlags = {});

    // Seconds of every animated frame change; 0.2 when the panel is made.
    double time() const { return m_time; }
    void setTime(double seconds) { m_time = seconds; }

    // The duration of an animated change to `frame`: `time`, whatever the frame.
    double animationResizeTime(const QRect &frame) const;
    // Moves and sizes the panel to `frame` (global coordinates), animated or at once (also when `time` is
    // 0). A change started while another runs replaces it. An animated change of a panel that has just been
    // shown starts once the window system has put it on screen, from where it landed: a window manager may
    // keep more of a new window on the screen than asked.
    void setFrame(const QRect &frame, bool animate);

Q_SIGNALS:
    void frameAnimationFinished();
    // The geometry changed: through setFrame (at once, or at each step of an animation), a move or resize
    // by the user or the window manager. Reported whether or not the panel is shown.
    void frameChanged(const QRect &frame);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void animateTo(const QRect &frame);
    void startWaitingChange();
    void reportFrame();

    double m_time = 0.2;
    QPointer<QPropertyAnimation> m_animation;
    QRect m_reported;
    // The animated change that waits for the panel to be on screen (at most `time`).
    std::optional<QRect> m_waiting;
    QTimer *m_waitLimit;
};
