/*
 * Builds the main-window manager on demand and routes showing, raising and sign-out resets to it
 * and to the shared selection objects. The dock flag set through the shell's interface is kept
 * here and handed over by showMainWindow().
 */
#include "App/Shell/HomeShellManagers.h"

#include "App/Base/UserDefaultHelper.h"
#include "App/Context/AppContext.h"
#include "App/Context/GlobalStatus.h"
#include "App/Coredata/Engine/PersistenceController.h"
#include "Pages/Home/ListViewSelectDispatch.h"
#include "Pages/Home/MainWindowManager.h"
#include "Pages/Home/NewUserGuideStandIn.h"

HomeShellManagers::HomeShellManagers(AppContext &context)
    : m_context(context)
{}

// Defined here, where MainWindowManager is a complete type, as the unique_ptr needs that to delete
// it.
HomeShellManagers::~HomeShellManagers() = default;

MainWindowManager &HomeShellManagers::mainWindows()
{
    if (m_mainWindows)
        return *m_mainWindows;
    AppContext &context = m_context;
    SettingsStore &settings = context.defaults().localStorage();
    MainWindowManager::Environment environment;
    environment.settings = &settings;
    environment.store = &PersistenceController::shared();
    environment.chatManage = context.chatManage();
    environment.dispatch = &ListViewSelectDispatch::shared();
    // Both captures are references, so the context and its settings must outlive the window
    // manager.
    environment.showNewUserGuideWindow = [&settings, &context] {
        NewUserGuideStandIn::finishAtOnce(settings, context);
    };
    m_mainWindows = std::make_unique<MainWindowManager>(std::move(environment));
    return *m_mainWindows;
}

void HomeShellManagers::showMainWindow()
{
    mainWindows().showMainWindow(m_homeWindowOpenFromDack);
}

bool HomeShellManagers::raiseMainWindow()
{
    // With no main window there is nothing to raise; the false tells the caller so, and no manager
    // is made.
    if (!MainWindowManager::findMainWindow())
        return false;
    // A raise passes a false of its own, so the stored dock flag is neither read nor touched.
    bool notFromDock = false;
    mainWindows().showMainWindow(notFromDock);
    return true;
}

void HomeShellManagers::resetSelections()
{
    GlobalStatus::shared().setSelectedRobot(nullptr);
    GlobalStatus::shared().setDefaultRobot(nullptr);
    ListViewSelectDispatch::shared().resetCommands();
}
