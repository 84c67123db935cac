#pragma once

#include "Pages/Sidebar/IconManager.h"
#include "Pages/Sidebar/OrbelManager.h"
#include "Pages/Sidebar/QtSideBarDesktop.h"
#include "Pages/Sidebar/SideBarLinks.h"

class AppContext;
class GlobalStatus;
class ShellManagers;

// The side bar as the composition root builds it: the launcher icon's and the side-bar panel's managers on
// the Qt desktop, linked to each other, and reaching the tray, the guides and the new-version window
// through the shell's managers.
class ShellSideBar
{
public:
    ShellSideBar(AppContext &context, GlobalStatus &status, ShellManagers &managers);

    // The icon's panel, its observations, then the side-bar panel: in this order, once.
    void setUp();

    IconManager &icon() { return m_icon; }
    OrbelManager &orbel() { return m_orbel; }

private:
    class Links : public SideBarLinks
    {
    public:
        explicit Links(ShellManagers &managers)
            : m_managers(managers)
        {}
        bool isUpdateForced() const override;
        std::optional<QRectF> statusItemFrame() const override;
        void showNewUserGuideWindow() override;
        void showBootUpPromptIfDue() override;
        void shakeUpgradeWindow() override;

    private:
        ShellManagers &m_managers;
    };

    QtSideBarDesktop m_desktop;
    Links m_links;
    IconManager m_icon;
    OrbelManager m_orbel;
};
