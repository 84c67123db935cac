#pragma once

#include <QObject>
#include <QRectF>

#include <memory>

class DelayScheduler;
class OrbelManager;
class SideBarDesktop;
class SideBarWindow;

// The side bar's pin: whether the bar is pinned (a copy of the manager's userNailed), the two phases of the
// pinned look, hover, and the pin's own window over the bar's top edge, which follows the bar's frame,
// alpha and visibility. Pinning lifts the pin (phase 1) and D seconds later pushes it into the edge
// (phase 2); unpinning drops both at once. One for the run, on the main thread; the manager attaches it when
// it makes the panel.
class PinViewModel : public QObject
{
    Q_OBJECT
public:
    // Half the pin window's height: its lower half lies over the bar's top.
    static constexpr qreal orbelHeight = 52;

    PinViewModel(OrbelManager &manager, DelayScheduler &scheduler, QObject *parent = nullptr);
    ~PinViewModel() override;

    // Makes the pin window over `bar` (none without a compositor: the top bar then holds the pin) and
    // follows the bar and the manager's pinned state from now on.
    void attachPinWindow(SideBarWindow &bar, SideBarDesktop &desktop);

    // The pin window's frame over a bar at `bar` (y-up).
    static QRectF pinFrame(const QRectF &bar);
    // D: the pin's animation time for a bar `viewWidth` wide.
    static double animationSeconds(qreal viewWidth);
    int animationMs() const;

    SideBarWindow *window() const { return m_window.get(); }
    // Attached without a window of its own: the pin is drawn inside the top bar.
    bool embedded() const { return m_attached && !m_window && m_meaningful; }

    bool isDoAnimating() const { return m_isDoAnimating; }
    bool isOnhover() const { return m_isOnhover; }
    bool userNailed() const { return m_userNailed; }
    bool isAnimating1() const { return m_isAnimating1; }
    bool isAnimating2() const { return m_isAnimating2; }
    qreal viewWidth() const { return m_viewWidth; }
    // "mac-bg-hover" behind the pin: free, hovered and still.
    bool showsHoverBackground() const { return !m_userNailed && m_isOnhover && !m_isDoAnimating; }
    // The "Pin sidebar" tip never shows on a pinned bar.
    bool tipVisible() const { return !m_userNailed; }

    // The button's press: closes the open tips, pins or unpins, logs, and sends an unpinned bar to an edge.
    void togglePin();
    void setOnHover(bool hover);
    void setViewWidth(qreal width);

Q_SIGNALS:
    void changed();
    void attachedChanged();

private:
    void pinStateChanged(bool nailed);

    OrbelManager &m_manager;
    DelayScheduler &m_scheduler;
    std::unique_ptr<SideBarWindow> m_window;
    bool m_attached = false;
    // Where the compositor places the windows the bar cannot be left floating: no pin at all.
    bool m_meaningful = true;
    bool m_isDoAnimating = false;
    bool m_isOnhover = false;
    bool m_userNailed = false;
    bool m_isAnimating1 = false;
    bool m_isAnimating2 = false;
    qreal m_viewWidth = 400;
    // Each pin-state change counts here; a delayed step of an older change does nothing.
    quint64 m_change = 0;
};
