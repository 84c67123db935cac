/*
 * Shows, hides and fades a floating panel, and passes its level and desktop choice to the window
 * state layer. Visibility depends on the compositor: with one, opacity and input transparency do
 * the work; without one, the panel is really hidden, and m_hiddenByAlpha remembers that it should
 * return.
 */
#include "Widgets/Windows/KSPanel.h"

#include <QWindow>

KSPanel::KSPanel(QWidget *parent, WindowState *windowState, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | extraFlags)
    , m_windowState(windowState ? windowState : &WindowState::system())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The native window exists from now on, so the window states can be written before the first show.
    winId();
    applyWindowState();
}

void KSPanel::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    applyWindowState();
}

void KSPanel::setOnAllDesktops(bool on)
{
    if (m_allDesktops == on)
        return;
    m_allDesktops = on;
    applyWindowState();
}

void KSPanel::applyWindowState()
{
    // Built anew from both fields, so changing one keeps the other. Levels 3 and 25 both give
    // KeepAbove.
    WindowState::Flags flags;
    if (m_allDesktops)
        flags |= WindowState::OnAllDesktops;
    if (m_level > normalLevel)
        flags |= WindowState::KeepAbove;
    m_windowState->apply(windowHandle(), flags);
}

void KSPanel::orderFront()
{
    m_hiddenByAlpha = false;
    // Showing it now would draw it fully opaque, so the request is only remembered until
    // setAlphaValue() gets a value above 0.
    if (m_alpha <= 0 && !m_windowState->compositorRunning()) {
        m_hiddenByAlpha = true;
        return;
    }
    show();
    raise();
}

void KSPanel::makeKeyAndOrderFront(quint32 userTime)
{
    orderFront();
    // Still hidden because of its alpha: there is nothing to activate.
    if (!isVisible())
        return;
    if (userTime == 0)
        activateWindow();
    else
        m_windowState->activate(windowHandle(), userTime);
}

void KSPanel::orderOut()
{
    // Forgets the pending return, or a later alpha above 0 would bring back a panel that was
    // ordered out.
    m_hiddenByAlpha = false;
    hide();
}

void KSPanel::setAlphaValue(qreal alpha)
{
    m_alpha = alpha;
    if (m_windowState->compositorRunning()) {
        setWindowOpacity(alpha);
        // An invisible window must not catch the clicks meant for what lies under it.
        windowHandle()->setFlag(Qt::WindowTransparentForInput, alpha <= 0);
        return;
    }
    setWindowOpacity(1.0);
    // Only a visible panel is marked, so raising the alpha never shows one that was not on screen
    // or asked for.
    if (alpha <= 0 && isVisible()) {
        hide();
        m_hiddenByAlpha = true;
    } else if (alpha > 0 && m_hiddenByAlpha) {
        m_hiddenByAlpha = false;
        show();
        raise();
    }
}
