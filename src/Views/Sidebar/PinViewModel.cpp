/*
 * Keeps the pin's state in step with the manager and its window in step with the bar. A press goes
 * through togglePin() to the manager, whose userNailedChanged comes back to pinStateChanged();
 * that sets the phases, schedules the delayed step and emits changed() for the views. Until
 * attachPinWindow() has run, the manager's changes do not reach this state.
 */
#include "Views/Sidebar/PinViewModel.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/SideBarDesktop.h"
#include "Views/Sidebar/SideBarWindow.h"

#include <algorithm>
#include <cmath>

PinViewModel::PinViewModel(OrbelManager &manager, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_scheduler(scheduler)
{}

// Defined here because the header only declares SideBarWindow, and the unique_ptr needs the full
// type to delete it.
PinViewModel::~PinViewModel() = default;

// A bar with bottom 200 and height 600 has its top at 800; the pin's frame then runs from 748 to
// 852.
QRectF PinViewModel::pinFrame(const QRectF &bar)
{
    // y-up: the bar's top is its maxY.
    return QRectF(bar.left(), bar.bottom() - orbelHeight, bar.width(), 2 * orbelHeight);
}

double PinViewModel::animationSeconds(qreal viewWidth)
{
    return (viewWidth - 400) * 0.05 / 400 + 0.25;
}

// A width of 400 gives 250 ms and 800 gives 300 ms.
int PinViewModel::animationMs() const
{
    return std::max(0, int(std::lround(animationSeconds(m_viewWidth) * 1000)));
}

void PinViewModel::attachPinWindow(SideBarWindow &bar, SideBarDesktop &desktop)
{
    if (m_attached)
        return;
    m_attached = true;
    m_meaningful = desktop.placesWindows();
    m_window = desktop.makePinPanel(*this, pinFrame(bar.frame()));
    // Set before the first pinStateChanged(), whose delay is computed from this width.
    setViewWidth(bar.frame().width());
    connect(&bar, &SideBarWindow::frameChanged, this, [this](const QRectF &frame) {
        if (m_window)
            m_window->setFrame(pinFrame(frame), false);
        setViewWidth(frame.width());
    });
    if (m_window) {
        SideBarWindow *pin = m_window.get();
        pin->setAlphaValue(bar.alphaValue());
        pin->setShown(bar.isShown());
        connect(&bar, &SideBarWindow::alphaChanged, pin, &SideBarWindow::setAlphaValue);
        // X11 cannot leave a window out of a screen capture: the pin goes wherever the bar goes.
        connect(&bar, &SideBarWindow::shownChanged, pin, [pin](bool shown) {
            pin->setShown(shown);
            if (shown)
                pin->orderFront();
        });
        pin->orderFront();
    }
    connect(&m_manager, &OrbelManager::userNailedChanged, this,
            [this] { pinStateChanged(m_manager.userNailed()); });
    // The signal tells only of later changes, so the state held by now is taken over here; a bar
    // already pinned plays the lift too.
    pinStateChanged(m_manager.userNailed());
    Q_EMIT attachedChanged();
}

void PinViewModel::pinStateChanged(bool nailed)
{
    m_userNailed = nailed;
    // Hover is dropped on each change, so the plate stays away until setOnHover(true) is called
    // again.
    m_isOnhover = false;
    m_isDoAnimating = true;
    // If pinning is change 1 and unpinning follows within the delay as change 2, the step of
    // change 1 finds 2 and leaves phase 2 unset.
    const quint64 change = ++m_change;
    if (nailed) {
        m_isAnimating1 = true;
        m_scheduler.schedule(animationMs(), this, [this, change] {
            if (change != m_change)
                return;
            m_isAnimating2 = true;
            m_isDoAnimating = false;
            Q_EMIT changed();
        });
    } else {
        m_isAnimating2 = false;
        m_isAnimating1 = false;
        m_scheduler.schedule(animationMs(), this, [this, change] {
            if (change != m_change)
                return;
            m_isDoAnimating = false;
            Q_EMIT changed();
        });
    }
    Q_EMIT changed();
}

void PinViewModel::togglePin()
{
    NotificationCenter::shared().post(PopViewClose::name, QStringLiteral("pin_sidebar"));
    const bool nailed = !m_manager.userNailed();
    m_manager.setUserNailed(nailed);
    Analytics::log(nailed ? GAEvent::orbelbar_pin_open : GAEvent::orbelbar_pin_close);
    if (!nailed)
        m_manager.snapToEdge(true);
}

void PinViewModel::setOnHover(bool hover)
{
    // Comes before the equality test, so a repeated hover still raises the window.
    if (hover && m_window)
        m_window->orderFront(); // X11 has no window level to set back: restacking is all there is
    if (m_isOnhover == hover)
        return;
    m_isOnhover = hover;
    Q_EMIT changed();
}

void PinViewModel::setViewWidth(qreal width)
{
    if (width <= 0 || qFuzzyCompare(width, m_viewWidth))
        return;
    m_viewWidth = width;
    Q_EMIT changed();
}
