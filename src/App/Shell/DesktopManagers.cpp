#include "App/Shell/DesktopManagers.h"

#include "App/Context/AppManager.h"
#include "Pages/StatusItem/StatusControl.h"
#include "Platform/DesktopScreenSpaces.h"

#include <QApplication>
#include <QWidget>

DesktopManagers::DesktopManagers(AppContext &context, std::function<void()> reopen, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_spaces(new DesktopScreenSpaces(this))
    , m_statusControl(new StatusControl(
          context, {[this] { appManager(); }, std::move(reopen), [] { QCoreApplication::quit(); }}, this))
{}

DesktopManagers::~DesktopManagers()
{
    // The app manager uses the screens and these managers: it goes first.
    delete m_appManager;
}

AppManager &DesktopManagers::appManager()
{
    if (!m_appManager)
        m_appManager = new AppManager(m_context, *this, *m_spaces);
    return *m_appManager;
}

void DesktopManagers::setUpStatusItem()
{
    m_statusControl->setUp();
}

void DesktopManagers::setHomeWindowOpenFromDock()
{
    appManager().homeWindowOpenFromDack = true;
}

void DesktopManagers::closeWindowsExcept(const QStringList &keep)
{
    // Hidden windows stay as they are (a panel made ahead of time is only hidden); the tray icon's own
    // window is never closed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && !keep.contains(window->objectName()) &&
            window->objectName() != QLatin1String("QSystemTrayIconSys"))
            window->close();
    }
}
