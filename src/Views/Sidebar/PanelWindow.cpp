/*
 * Fits a KSAnimationPanel to the SideBarWindow interface. Frames are converted on the way in and
 * out, and the other calls are passed on. The panel's frame changes and its show and hide events
 * come back as this class's signals. Most calls need the panel alive; nativeWindow() and the
 * destructor also cope with a panel deleted elsewhere, which the QPointer turns into null.
 */
#include "Views/Sidebar/PanelWindow.h"

#include "Platform/ScreenSpace.h"
#include "Widgets/Windows/KSAnimationPanel.h"

#include <QEvent>

PanelWindow::PanelWindow(KSAnimationPanel *panel, bool takesKeyboard)
    : m_panel(panel)
    , m_takesKeyboard(takesKeyboard)
{
    connect(panel, &KSAnimationPanel::frameChanged, this,
            [this](const QRect &frame) { Q_EMIT frameChanged(ScreenSpace::primary().toYUp(QRectF(frame))); });
    // Shown and hidden by anyone holding the widget (a screen capture hides the side bar for its grab).
    panel->installEventFilter(this);
}

bool PanelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        Q_EMIT shownChanged(event->type() == QEvent::Show);
    // The event is only watched, never consumed, so the panel still handles it.
    return SideBarWindow::eventFilter(watched, event);
}

PanelWindow::~PanelWindow()
{
    // Removed first, because deleting a visible panel can send it a Hide event, which must not
    // reach this object during its destruction.
    if (m_panel)
        m_panel->removeEventFilter(this);
    delete m_panel;
}

QObject *PanelWindow::nativeWindow() const
{
    return m_panel;
}

QRectF PanelWindow::frame() const
{
    return ScreenSpace::primary().toYUp(QRectF(m_panel->geometry()));
}

void PanelWindow::setFrame(const QRectF &frame, bool animate)
{
    const QRectF qt = ScreenSpace::primary().toQt(frame);
    // Position and size are rounded separately, so a width of 440 stays 440 whatever fraction x
    // has.
    m_panel->setFrame(QRect(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height())),
                      animate);
}

double PanelWindow::animationTime() const
{
    return m_panel->time();
}

void PanelWindow::setAnimationTime(double seconds)
{
    m_panel->setTime(seconds);
}

qreal PanelWindow::alphaValue() const
{
    return m_panel->alphaValue();
}

void PanelWindow::setAlphaValue(qreal alpha)
{
    // Passed on even when unchanged: without a compositor it also unmaps a panel brought in front since.
    const bool changed = m_panel->alphaValue() != alpha;
    // The comparison above has to come before this call, after which the panel already holds the
    // new value.
    m_panel->setAlphaValue(alpha);
    if (changed)
        Q_EMIT alphaChanged(alpha);
}

bool PanelWindow::isShown() const
{
    return m_panel->isVisible();
}

void PanelWindow::setShown(bool shown)
{
    // shownChanged is not sent from here; it follows from the panel's Show or Hide event in
    // eventFilter().
    m_panel->setVisible(shown);
}

bool PanelWindow::isKeyWindow() const
{
    return m_panel->isActiveWindow();
}

void PanelWindow::orderFront()
{
    m_panel->orderFront();
}

void PanelWindow::makeKeyAndOrderFront()
{
    if (m_takesKeyboard)
        m_panel->makeKeyAndOrderFront();
    else
        m_panel->orderFront();
}
