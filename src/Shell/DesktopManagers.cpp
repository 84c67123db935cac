/*
 * Owns the program's desktop-side managers, windows and guides and connects them to each other.
 * Most are built on first use by a getter that returns the same object afterwards, while calls
 * that need the quick-ask panel or the side bar before it exists are mostly dropped. An action
 * asked for by another launch follows a longer path: runAction stores it, the sign-in and app
 * states or startQuickAsk trigger runPendingAction, and a timer discards it if the start takes too
 * long.
 */
#include "Shell/DesktopManagers.h"

#include "App/AppContext.h"
#include "App/AppManager.h"
#include "App/DesktopSafariServices.h"
#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/IdleWork.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Platform/DesktopSession.h"
#include "Platform/X11/DesktopScreenSpaces.h"
#include "Shell/ShellQuickAsk.h"
#include "Shell/ShellRemoteConfig.h"
#include "Shell/ShellScreenCapture.h"
#include "Shell/ShellSideBar.h"
#include "Shell/ShellTextTools.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIUser.h"
#include "Views/Guides/AccessibilityGuide.h"
#include "Views/Guides/BootUpPrompt.h"
#include "Views/Guides/NewUserGuide.h"
#include "Views/Guides/SafariGuide.h"
#include "Views/Guides/SelectionUnseenNotice.h"
#include "Views/Guides/WhatsNewGuide.h"
#include "Views/Home/MainWindowManager.h"
#include "Views/Invite/SideInviteView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Settings/KSContactUsView.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/StatusItem/StatusControl.h"
#include "WebPage/Transcript/ChatWebModel.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcManagers, "orbel.shell.managers")

DesktopManagers::DesktopManagers(AppContext &context, std::function<void()> reopen, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_spaces(new DesktopScreenSpaces(this))
    , m_statusControl(new StatusControl(context,
                                        {[this] { appManager(); }, std::move(reopen),
                                         [] { QCoreApplication::quit(); }, [] { KSSettingView::show(); },
                                         [] { KSContactUsView::show(QStringLiteral("tray menu")); }},
                                        this))
{
    // An active timer also marks that a wait is in progress; runAction and runPendingAction both
    // rely on that.
    m_actionWait.setSingleShot(true);
    connect(&m_actionWait, &QTimer::timeout, this, &DesktopManagers::actionWaitEnded);
}

DesktopManagers::~DesktopManagers()
{
    // The quick-ask panel reaches the app manager, which uses the screens, the side bar and these managers.
    delete m_quickAsk;
    // Must happen in the destructor's body: the app manager holds pointers into m_sideBar, which
    // is destroyed with the other members once the body ends.
    delete m_appManager;
}

AppManager &DesktopManagers::appManager()
{
    // The side bar comes first because the app manager is given pointers to its icon and orbel.
    // m_appManager is still null while ShellSideBar is constructed, so that constructor must not
    // call appManager(): it would start a second build.
    if (!m_appManager) {
        m_sideBar =
            std::make_unique<ShellSideBar>(m_context, GlobalStatus::shared(), *this, *m_statusControl);
        m_appManager = new AppManager(m_context, *this, *m_spaces, &m_sideBar->icon(), &m_sideBar->orbel());
    }
    return *m_appManager;
}

void DesktopManagers::showInviteWindow()
{
    SideInviteView::showInviteWindow(m_context, &PersistenceController::shared());
}

void DesktopManagers::startTextTools()
{
    if (!m_textTools)
        m_textTools = std::make_unique<ShellTextTools>(
            m_context, &PersistenceController::shared(),
            [this](AIPrompt *prompt, const QString &text, const QRectF &rect) {
                // Looked up when a prompt is run, so the text tools may start before the quick-ask
                // panel; until the panel exists, prompts are ignored.
                if (m_quickAsk)
                    m_quickAsk->manager().askWithPrompt(prompt, text, rect);
            });
}

void DesktopManagers::setUpStatusItem()
{
    m_statusControl->setUp();
}

void DesktopManagers::setHomeWindowOpenFromDock()
{
    appManager().homeWindowOpenFromDack = true;
}

void DesktopManagers::setProhibitionClose(bool value)
{
    // A value set before the side bar exists is not remembered for it.
    if (m_sideBar)
        m_sideBar->orbel().prohibitionClose = value;
}

void DesktopManagers::startScreenAreaCapture(AIDataContact *contact, bool sideBar)
{
    if (!m_screenCapture)
        m_screenCapture = std::make_unique<ShellScreenCapture>(m_context);
    m_screenCapture->start(contact, sideBar);
}

void DesktopManagers::closeWindowsExcept(const QStringList &keep)
{
    // Hidden windows stay as they are (a panel made ahead of time is only hidden); the tray icon's own
    // window is never closed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Windows are told apart by objectName alone, so a visible window without a name is closed
        // too unless `keep` holds an empty string. A window that must survive needs a name its
        // callers can list.
        if (window->isVisible() && !keep.contains(window->objectName()) &&
            window->objectName() != QLatin1String("QSystemTrayIconSys"))
            window->close();
    }
}

MainWindowManager &DesktopManagers::mainWindows()
{
    if (m_mainWindows)
        return *m_mainWindows;
    MainWindowManager::Environment environment;
    environment.settings = &m_context.defaults().localStorage();
    environment.store = &PersistenceController::shared();
    environment.chatActions = m_context.chatActions();
    environment.dispatch = &ListViewSelectDispatch::shared();
    // Goes through the lazy getters, so a guide is built only when the main window manager asks
    // for it.
    environment.showNewUserGuideWindow = [this] { showNewUserGuideWindow(); };
    environment.showWhatsNewGuideWindow = [this] { showWhatsNewGuideWindow(); };
    environment.chatPage = ChatWebModel::mainWebModel();
    m_mainWindows = std::make_unique<MainWindowManager>(std::move(environment));
    return *m_mainWindows;
}

void DesktopManagers::startRemoteConfig()
{
    if (!m_remoteConfig) {
        m_remoteConfig = std::make_unique<ShellRemoteConfig>(m_context, *this);
        // Started only after m_remoteConfig is set, so a call back into isUpdateForced() or
        // shakeUpgradeWindow() during the start finds it.
        m_remoteConfig->start();
    }
}

bool DesktopManagers::isUpdateForced()
{
    // False until startRemoteConfig() has run.
    return m_remoteConfig && m_remoteConfig->isUpdateForced();
}

void DesktopManagers::shakeUpgradeWindow()
{
    if (m_remoteConfig)
        m_remoteConfig->shakePrompt();
}

bool DesktopManagers::raiseMainWindow()
{
    // Tells the caller that there is no window to raise, without building the window manager or a
    // window.
    if (!MainWindowManager::findMainWindow())
        return false;
    // A local flag, so raising the window neither reads homeWindowOpenFromDack nor builds the app
    // manager for it, unlike showMainWindow().
    bool fromDock = false;
    mainWindows().showMainWindow(fromDock);
    return true;
}

void DesktopManagers::showMainWindow()
{
    mainWindows().showMainWindow(appManager().homeWindowOpenFromDack);
}

void DesktopManagers::hideMainWindow()
{
    if (QWidget *window = MainWindowManager::findMainWindow())
        window->hide();
}

std::optional<QRect> DesktopManagers::mainWindowFrame()
{
    if (QWidget *window = MainWindowManager::findMainWindow())
        return window->frameGeometry();
    return std::nullopt;
}

void DesktopManagers::moveMainWindow(const QPoint &topLeft)
{
    if (QWidget *window = MainWindowManager::findMainWindow())
        window->move(topLeft);
}

void DesktopManagers::selectFirstGroupChat()
{
    AIUser *user = PersistenceController::shared().currentUser();
    // With no current user the list is empty and the selection stays as it is.
    const QList<AIDataChatGroup *> groups = user ? user->chatGroups() : QList<AIDataChatGroup *>();
    if (!groups.isEmpty())
        ListViewSelectDispatch::shared().select(groups.constFirst(), TabIndex::chat);
}

void DesktopManagers::activateApplication()
{
    // On X11 the program is brought forward by focusing its window (asked once).
    if (QWidget *window = MainWindowManager::findMainWindow(); window && window->isVisible())
        window->activateWindow();
}

void DesktopManagers::resetSelections()
{
    GlobalStatus::shared().setSelectedRobot(nullptr);
    GlobalStatus::shared().setDefaultRobot(nullptr);
    ListViewSelectDispatch::shared().resetCommands();
}

NewUserGuide &DesktopManagers::newUserGuide()
{
    // Like the other guides, it has this object as its parent and is deleted with it, so the
    // destructor does not mention it.
    if (!m_newUserGuide)
        m_newUserGuide = new NewUserGuide(m_context, GlobalStatus::shared(), this);
    return *m_newUserGuide;
}

WhatsNewGuide &DesktopManagers::whatsNewGuide()
{
    if (!m_whatsNewGuide)
        m_whatsNewGuide = new WhatsNewGuide(m_context, this);
    return *m_whatsNewGuide;
}

BootUpPrompt &DesktopManagers::bootUpPrompt()
{
    if (!m_bootUpPrompt)
        m_bootUpPrompt = new BootUpPrompt(m_context, this);
    return *m_bootUpPrompt;
}

SafariGuide &DesktopManagers::safariGuide()
{
    if (!m_safariGuide) {
        // The guide is given a reference to the services, so they are made first and held as a
        // member.
        m_safariServices = std::make_unique<DesktopSafariServices>(m_context);
        m_safariGuide = new SafariGuide(m_context, *m_safariServices, this);
    }
    return *m_safariGuide;
}

void DesktopManagers::showNewUserGuideWindow()
{
    newUserGuide().showNewUserGuideWindow();
}

void DesktopManagers::showWhatsNewGuideWindow()
{
    whatsNewGuide().showWhatsNewGuideWindow();
}

void DesktopManagers::showBootUpPromptIfDue()
{
    bootUpPrompt().showBootUpPromptIfDue();
}

void DesktopManagers::openSafariExtension(bool fromSideBar)
{
    safariGuide().openSafariExtension(fromSideBar);
}

void DesktopManagers::showAccessibilityGuide()
{
    // No input access can be given on Wayland: the guide would lead nowhere.
    if (DesktopSession::current().isWayland()) {
        SelectionUnseenNotice::show(GlobalStatus::shared().askShortcutText().value_or(QString()));
        return;
    }
    if (!m_accessibilityGuide)
        m_accessibilityGuide = new AccessibilityGuide(m_context, DelayScheduler::mainQueue(), this);
    m_accessibilityGuide->showAccessibilityGuideWindow();
}

void DesktopManagers::startQuickAsk()
{
    // A second call must not make a second panel or start the manager again.
    if (m_quickAsk)
        return;
    // The full-screen checker and the status item are passed as lambdas and fetched at each call,
    // so neither has to exist when this line runs.
    m_quickAsk = new ShellQuickAsk(
        m_context, m_spaces,
        {[this] { return &appManager().fullChecker(); }, [this] { return m_statusControl->statusItem(); }},
        this);
    m_quickAsk->manager().start();
    // A "quick-ask" action may have been waiting for nothing but m_quickAsk, and no state change
    // would come to release it.
    runPendingAction();
}

void DesktopManagers::runAction(const QString &action)
{
    // Unknown names return before m_pendingAction is written, so they cannot displace an action
    // that is already waiting.
    if (action != QLatin1String("side-bar") && action != QLatin1String("quick-ask")) {
        qCWarning(lcManagers) << "ignored an unknown action from another launch:" << action;
        return;
    }
    // The latest action wins: if "quick-ask" is waiting and "side-bar" arrives, only the side bar
    // opens.
    m_pendingAction = action;
    if (actionReady()) {
        runPendingAction();
        return;
    }
    // The wait in progress serves the new action too, with its subscriptions and its original
    // deadline; a repeated launch does not extend the time.
    if (m_actionWait.isActive())
        return;
    // A launch that started the program asks before the start has settled: the panels open once the
    // device has signed in, or never when that takes too long (a late panel would surprise the user).
    m_actionWait.start(kActionWaitMs);
    const int login = m_context.loginState.subscribe(this, [this](AppLoginState) { runPendingAction(); });
    const int state = m_context.appstate.subscribe(this, [this](AppState) { runPendingAction(); });
    // The ids are captured by value, so this can run later and still end exactly the subscriptions
    // of this wait, even if another wait has begun.
    m_actionWaitEnds = [this, login, state] {
        m_context.loginState.unsubscribe(login);
        m_context.appstate.unsubscribe(state);
    };
}

void DesktopManagers::actionWaitEnded()
{
    // Logged first, because endActionWait() clears the name.
    qCWarning(lcManagers) << "dropped the action" << m_pendingAction << "of a launch: the start did not settle";
    endActionWait();
}

bool DesktopManagers::actionReady() const
{
    if (m_pendingAction.isEmpty() || m_context.loginState.value() == AppLoginState::unLogin ||
        m_context.appstate.value() == AppState::unknow)
        return false;
    // Only "quick-ask" depends on an object made elsewhere; the side bar is built on demand when
    // its action runs.
    return m_pendingAction != QLatin1String("quick-ask") || m_quickAsk;
}

void DesktopManagers::runPendingAction()
{
    if (!actionReady())
        return;
    // Both values are copied before endActionWait() clears the name and stops the timer. Clearing
    // them before the action runs also means that a further state change finds nothing pending, so
    // the action runs once.
    const QString action = m_pendingAction;
    const bool waited = m_actionWait.isActive();
    endActionWait();
    const auto run = [this, action] {
        if (action == QLatin1String("quick-ask")) {
            m_quickAsk->manager().handleHotKey();
        } else {
            // Called for its side effect: it creates m_sideBar, which the next line uses.
            appManager();
            m_sideBar->hotKeyPressed();
        }
    };
    // No wait means the start had already settled, so the panel can open at once.
    if (!waited) {
        run();
        return;
    }
    // Signed in just now: the main window the sign-in brings up would take the focus from the panel.
    new IdleWork(kActionSettleQuietMs, kActionSettleLatestMs, run, this);
}

void DesktopManagers::endActionWait()
{
    // Also reached by actions that never waited; the timer is then idle and m_actionWaitEnds
    // empty, so only the name is cleared.
    m_pendingAction.clear();
    m_actionWait.stop();
    // Not from inside the subjects' delivery: a subscription is not ended while it runs.
    if (auto ends = std::exchange(m_actionWaitEnds, {}))
        QMetaObject::invokeMethod(this, ends, Qt::QueuedConnection);
}

void DesktopManagers::openQuickAsk(const QRectF &rect, const QString &search)
{
    // A request that comes before startQuickAsk() is dropped, not queued as runAction() would do.
    if (m_quickAsk)
        m_quickAsk->manager().openWithSearch(rect, search);
}

void DesktopManagers::runPromptByKey(const QRectF &rect, const QString &id, const QString &content)
{
    if (m_quickAsk)
        m_quickAsk->manager().runPromptByKey(id, content, rect);
}

void DesktopManagers::startUserDataObserving()
{
    // Does nothing while no start function has been set.
    if (m_userDataStart)
        m_userDataStart();
}

void DesktopManagers::showSignInWindow(const std::optional<ImportLoginInfo> &request)
{
    KSSignInView::showWindow(nullptr, request);
}

void DesktopManagers::closeSignInWindow()
{
    // Looks for an existing window only, so closing never creates one.
    if (QWidget *window = KSSignInView::existingWindow())
        window->close();
}
