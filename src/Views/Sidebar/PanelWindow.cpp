#include "Views/Sidebar/PanelWindow.h"

#include "Platform/ScreenSpace.h"
#include "Widgets/Windows/KSAnimationPanel.h"

PanelWindow::PanelWindow(KSAnimationPanel *panel, bool takesKeyboard)
    : m_panel(panel)
    , m_takesKeyboard(takesKeyboard)
{
    connect(panel, &KSAnimationPanel::frameChanged, this,
            [this](const QRect &frame) { Q_EMIT frameChanged(ScreenSpace::primary().toYUp(QRectF(frame))); });
}

PanelWindow::~PanelWindow()
{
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
    m_panel->setAlphaValue(alpha);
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
