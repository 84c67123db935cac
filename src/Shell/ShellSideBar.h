#pragma once

#include "Views/Sidebar/IconManager.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/QtSideBarDesktop.h"
#include "Views/Sidebar/SideBarLinks.h"

#include <QStringList>

class AppContext;
class GlobalStatus;
class ShellManagers;
class StatusControl;

// The side bar as the composition root builds it: the launcher icon's and the side-bar panel's managers on
// the Qt desktop, linked to each other. They reach the tray icon through the status control, and the
// guides and the new-version window through the shell's managers. The app manager sets them up. The panel
// holds the side bar's root view, whose hot key toggles the side bar through the icon manager.
class ShellSideBar
{
public:
    ShellSideBar(AppContext &context, GlobalStatus &status, ShellManagers &managers,
                 StatusControl &statusControl);
    ~ShellSideBar();

    IconManager &icon() { return m_icon; }
    OrbelManager &orbel() { return m_orbel; }
    // What the side bar's hot key does, for a command-line action: a toggle, nothing with the side-bar
    // switch off.
    void hotKeyPressed();

private:
    class Links : public SideBarLinks
    {
    public:
        Links(ShellManagers &managers, StatusControl &statusControl)
            : m_managers(managers)
            , m_statusControl(statusControl)
        {}
        bool isUpdateForced() const override;
        std::optional<QRectF> statusItemFrame() const override;
        void showNewUserGuideWindow() override;
        void showBootUpPromptIfDue() override;
        void shakeUpgradeWindow() override;
        void reportHotKeyProblem(const QString &message) override;
        void showInviteWindow() override;
        bool hasInviteWindow() const override { return true; }
        void showSettingsWindow(const QString &source) override;
        bool hasSettingsWindow() const override { return true; }
        void showRatingPrompt() override;
        bool hasRatingPrompt() const override;

    private:
        ShellManagers &m_managers;
        StatusControl &m_statusControl;
        QStringList m_reported;
    };

    AppContext &m_context;
    GlobalStatus &m_status;
    QtSideBarDesktop m_desktop;
    Links m_links;
    IconManager m_icon;
    OrbelManager m_orbel;
};
