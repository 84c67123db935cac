#pragma once

#include "App/Context/ShellManagers.h"

#include <memory>

class AppContext;
class GlobalStatus;
class ShellSideBar;

// The shell's managers with the subsystems built so far plugged in: the side bar, set up once the status
// item exists.
class DesktopManagers : public ShellManagers
{
public:
    DesktopManagers(AppContext &context, GlobalStatus &status);
    ~DesktopManagers() override;

    void setUpStatusItem() override;

    void setUpSideBar() override;
    void presentSideBar() override;
    void hideSideBarAtOnce() override;
    bool isSideBarShown() const override;
    std::optional<QRectF> sideBarScreen() const override;

    // Null until the side bar is set up.
    ShellSideBar *sideBar() const { return m_sideBar.get(); }

private:
    AppContext &m_context;
    GlobalStatus &m_status;
    std::unique_ptr<ShellSideBar> m_sideBar;
};
