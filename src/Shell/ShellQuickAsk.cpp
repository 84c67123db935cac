/*
 * Builds the quick-ask desktop and its manager and joins them to the rest of the program through
 * callbacks. The desktop is made first, because the manager is given a reference to it; the
 * desktop then gets a factory for its content view, which in turn reads the manager. Two of the
 * callbacks are hooks shared by the whole program, so the destructor clears them before the
 * manager goes.
 */
#include "Shell/ShellQuickAsk.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Service/Stream/ServiceCompletionTransport.h"
#include "Store/Engine/PersistenceController.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSystemTrayIcon>

Q_LOGGING_CATEGORY(lcShellQuickAsk, "orbel.quickask")

ShellQuickAsk::ShellQuickAsk(AppContext &context, ScreenSpaces *spaces, Links links, QObject *parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_desktop(new QtQuickAskDesktop(spaces, this))
    , m_manager(new FastSmartSearchManage({context, GlobalStatus::shared(), PersistenceController::shared(),
                                           *m_desktop, DelayScheduler::mainQueue(), m_links.fullChecker,
                                           AINetwork::serviceCompletionTransport(&context.queue())},
                                          this))
{
    m_desktop->setContent([this, &context] {
        return new FastSmartSearchView(*m_manager, PersistenceController::shared().viewContext(),
                                       context.defaults().localStorage());
    });
    // This hook is program-wide but captures this, so it must not outlive the object.
    KSResultWebView::isSmallStyle() = [this] {
        return m_manager->showStyle() == FastSmartSearchManage::ShowStyle::small;
    };
    m_desktop->setProblemReporter([this](const QString &message) { reportHotKeyProblem(message); });
    HomeViewSeams::shared().showStatueAskWindow = [&context] { context.showStatueAskWindow.send(true); };
}

// Qt would delete the children in the order they were made, the desktop first; hence the explicit
// delete of the manager.
ShellQuickAsk::~ShellQuickAsk()
{
    HomeViewSeams::shared().showStatueAskWindow = nullptr;
    KSResultWebView::isSmallStyle() = nullptr;
    // The manager uses the desktop to the end.
    delete m_manager;
}

void ShellQuickAsk::reportHotKeyProblem(const QString &message)
{
    // Whole texts are compared: two messages that differ in one character are both reported.
    if (m_reported.contains(message))
        return;
    m_reported.append(message);
    qCWarning(lcShellQuickAsk).noquote() << message;
    // The link may be empty or give no icon; the log line is then the only report.
    if (QSystemTrayIcon *item = m_links.trayIcon ? m_links.trayIcon() : nullptr)
        item->showMessage(QCoreApplication::applicationName(), message, QSystemTrayIcon::Warning);
}
