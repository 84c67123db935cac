#include "App/Shell/DesktopManagers.h"

#include "App/Shell/ShellSideBar.h"
#include "Pages/Sidebar/SideBarGeometry.h"
#include "Pages/Sidebar/SideBarWindow.h"

DesktopManagers::DesktopManagers(AppContext &context, GlobalStatus &status)
    : m_context(context)
    , m_status(status)
{}

DesktopManagers::~DesktopManagers() = default;

void DesktopManagers::setUpStatusItem()
{
    setUpSideBar();
}

void DesktopManagers::setUpSideBar()
{
    if (m_sideBar)
        return;
    m_sideBar = std::make_unique<ShellSideBar>(m_context, m_status, *this);
    m_sideBar->setUp();
}

void DesktopManagers::presentSideBar()
{
    if (m_sideBar)
        m_sideBar->icon().presentSideBar();
}

void DesktopManagers::hideSideBarAtOnce()
{
    if (!m_sideBar)
        return;
    m_sideBar->orbel().setUserNailed(false);
    for (SideBarWindow *panel : {m_sideBar->icon().iconBarWindow(), m_sideBar->orbel().orbelBarWindow()}) {
        if (panel)
            panel->setAlphaValue(0);
    }
}

bool DesktopManagers::isSideBarShown() const
{
    return m_sideBar && m_sideBar->orbel().orbelBarShowed.value();
}

std::optional<QRectF> DesktopManagers::sideBarScreen() const
{
    if (!m_sideBar)
        return std::nullopt;
    const QRectF screen = m_sideBar->orbel().panelScreen();
    return SideBarGeometry::isZero(screen) ? std::nullopt : std::optional<QRectF>(screen);
}
