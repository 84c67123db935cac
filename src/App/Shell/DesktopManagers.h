#pragma once

#include "App/Context/ShellManagers.h"

#include <QObject>

#include <functional>

class AppContext;
class AppManager;
class DesktopScreenSpaces;
class StatusControl;

// The shell's managers on the desktop: the tray icon, the app manager (made on first use, as the tray's
// set-up or the reopen path first needs it) and closing the program's windows. The subsystems still to
// come (main window, side bar, quick ask, ...) plug in here.
class DesktopManagers : public QObject, public ShellManagers
{
    Q_OBJECT
public:
    // `reopen` is start-up's reopen path, taken by a left click on the tray icon.
    DesktopManagers(AppContext &context, std::function<void()> reopen, QObject *parent = nullptr);
    ~DesktopManagers() override;

    AppManager &appManager();
    StatusControl &statusControl() { return *m_statusControl; }

    void setUpStatusItem() override;
    void setHomeWindowOpenFromDock() override;
    void closeWindowsExcept(const QStringList &keep) override;

private:
    AppContext &m_context;
    DesktopScreenSpaces *m_spaces;
    StatusControl *m_statusControl;
    AppManager *m_appManager = nullptr;
};
