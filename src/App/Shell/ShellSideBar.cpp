/*
 * Wires the launcher icon and the side-bar panel together and forwards their requests to the
 * shell's managers. Construction only links the parts; setUp() brings them up.
 */
#include "App/Shell/ShellSideBar.h"

#include "App/Context/ShellManagers.h"
#include "ViewComponents/Popup/DelayScheduler.h"

ShellSideBar::ShellSideBar(AppContext &context, GlobalStatus &status, ShellManagers &managers)
    : m_links(managers)
    , m_icon(context, status, m_desktop, m_links, DelayScheduler::mainQueue())
    , m_orbel(context, m_desktop, m_links, DelayScheduler::mainQueue())
{
    // Each manager needs the other, so the links are made once both exist, and before setUp() can
    // make either act.
    m_icon.setSideBar(&m_orbel);
    m_orbel.setIconManager(&m_icon);
}

void ShellSideBar::setUp()
{
    m_icon.createIconWindow();
    m_icon.startObserving();
    m_orbel.setUp();
}

bool ShellSideBar::Links::isUpdateForced() const
{
    return m_managers.isUpdateForced();
}

std::optional<QRectF> ShellSideBar::Links::statusItemFrame() const
{
    return m_managers.statusItemFrame();
}

void ShellSideBar::Links::showNewUserGuideWindow()
{
    m_managers.showNewUserGuideWindow();
}

void ShellSideBar::Links::showBootUpPromptIfDue()
{
    m_managers.showBootUpPromptIfDue();
}

void ShellSideBar::Links::shakeUpgradeWindow()
{
    m_managers.shakeUpgradeWindow();
}
