#pragma once

#include "App/Context/ShellManagers.h"

#include <memory>

class AppContext;
class MainWindowManager;

// The shell's managers as far as the main window goes: the reopen path raises it, a sign-out clears its
// list selections, and showMainWindow() brings it up (made on demand; the new-user guide's stand-in
// finishes at once). The other managers keep the base's behaviour.
class HomeShellManagers : public ShellManagers
{
public:
    explicit HomeShellManagers(AppContext &context);
    ~HomeShellManagers() override;

    // Made on first use, once the store and the chat engine exist.
    MainWindowManager &mainWindows();
    void showMainWindow();

    bool raiseMainWindow() override;
    void setHomeWindowOpenFromDock() override { m_homeWindowOpenFromDack = true; }
    void resetSelections() override;

private:
    AppContext &m_context;
    std::unique_ptr<MainWindowManager> m_mainWindows;
    bool m_homeWindowOpenFromDack = false;
};
