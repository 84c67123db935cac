#include "Shell/DesktopShell.h"

#include "App/AppContext.h"
#include "App/AppDelegate.h"
#include "App/GlobalStatus.h"
#include "App/Links/NetworkServiceClient.h"
#include "App/Links/StoreUserLink.h"
#include "App/Login/LoopbackGoogleAuthClient.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ContactAttachments.h"
#include "Core/Prompts/PromptIcons.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/AnalyticsUploader.h"
#include "Foundation/Log/LogSinks.h"
#include "Foundation/MemorySecretStore.h"
#include "Foundation/Settings/PrivateFiles.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "Models/Login/AIGoogleLoginModel.h"
#include "Platform/DesktopSession.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/Keyring/KeychainSecretStore.h"
#include "Platform/PlatformBackends.h"
#include "Platform/SingleInstance.h"
#include "Platform/StoreLock.h"
#include "Platform/SystemLogSink.h"
#include "Platform/UnixSignalWatcher.h"
#include "Platform/X11/AccessibilityTrust.h"
#include "Platform/Xdg/MachineId.h"
#include "Platform/Xdg/SessionBus.h"
#include "Platform/Xdg/XdgAutostartEntry.h"
#include "Platform/Xdg/XdgPaths.h"
#include "Service/Stream/ServiceCompletionTransport.h"
#include "Shell/AppearanceFollower.h"
#include "Shell/BotCardSeams.h"
#include "Shell/BotDiscoverySeams.h"
#include "Shell/DesktopManagers.h"
#include "Shell/FirstWindowFrame.h"
#include "Shell/ShellDesktopHotKeys.h"
#include "Shell/ShellGnomeShortcuts.h"
#include "Shell/HomeChatSeams.h"
#include "Shell/HomeLeftSeams.h"
#include "Shell/ProgramQuit.h"
#include "Shell/PromptPickerSeams.h"
#include "Shell/SettingsSeams.h"
#include "Shell/ShellUserData.h"
#include "App/UserData/UserDataManager.h"
#include "Shell/StartupMark.h"
#include "Views/Settings/DesktopShortcutsBox.h"
#include "Views/StatusItem/StatusControl.h"
#include "Views/Login/KSSignInView.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/StoreEnvironment.h"
#include "Views/Bots/RobotPolicyView.h"
#include "Views/Guides/NewUserGuide.h"
#include "WebPage/PageAddress.h"
#include "WebPage/SchemeHandleModal.h"
#include "WebPage/Transcript/ChatTranscript.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/WebModel.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>

Q_LOGGING_CATEGORY(lcShell, "orbel.shell")

namespace {
// How long a new user's start keeps the engine back for the guide's first frame.
constexpr int kGuideBeforePageMs = 3000;

// The message of a store that cannot be opened, while it is on screen.
QPointer<QMessageBox> g_fatalMessage;

// Screen frames in the design's coordinates: origin at the bottom-left of the primary screen, y up.
QList<QRectF> screenFrames()
{
    QList<QRectF> frames;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return frames;
    const qreal top = primary->geometry().bottom() + 1;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        frames.append(QRectF(g.x(), top - (g.y() + g.height()), g.width(), g.height()));
    }
    return frames;
}
void installLogSinks()
{
    if (!LogSinks::install(XdgPaths::logFolder(), SystemLogSink::make()))
        qCWarning(lcShell) << "log files cannot be written in" << XdgPaths::logFolder();
}

// A launch that ends at once says why on its standard error and in the log.
void endLaunch(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    installLogSinks();
    qCCritical(lcShell) << why;
}
} // namespace

QString DesktopShell::urlFromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1String("orbelAI:"), Qt::CaseInsensitive))
            return arguments.at(i);
    }
    return {};
}

QString DesktopShell::actionFromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--quick-ask") || argument == QLatin1String("--side-bar"))
            return argument.mid(2);
    }
    return {};
}

DesktopShell::DesktopShell(QApplication &app)
    : m_app(app)
{
    // First, so that a stop request during start-up still ends the program cleanly.
    m_signals = new UnixSignalWatcher(this);
    connect(m_signals, &UnixSignalWatcher::terminationRequested, &m_app, [](int signalNumber) {
        qCInfo(lcShell) << "stopping on signal" << signalNumber;
        // While the store's error is shown the main loop has not started and quit() would do nothing; the
        // program was going to stop anyway.
        if (g_fatalMessage) {
            LogSinks::flush();
            UnixSignalWatcher::endBySignal(signalNumber);
        }
        QCoreApplication::quit();
    });

    const QString url = urlFromArguments(QCoreApplication::arguments());
    const QString action = actionFromArguments(QCoreApplication::arguments());
    m_instance = new SingleInstance(XdgPaths::runtimeDir() + QStringLiteral("/Orbel"), this);
    if (!m_instance->tryBecomePrimary()) {
        handOver(url, action);
        return;
    }
    // The runtime folder depends on the environment (ssh, su and cron may give none); the store does not.
    // A store folder that is a link or open to others is refused when the store opens, and gets no lock.
    const QString storeFolder = QFileInfo(PersistenceController::defaultStorePath()).absolutePath();
    if (PrivateFiles::unsafeReason(storeFolder).isEmpty()) {
        m_storeLock = std::make_unique<StoreLock>(storeFolder);
        if (!m_storeLock->tryLock()) {
            // Nothing listens where this launch could hand over: the other program's runtime folder differs.
            endLaunch("Orbel is already running (its store is in use by a launch from another session); this "
                      "launch ends");
            m_exitCode = 1;
            return;
        }
    }
    start();
    if (!url.isEmpty())
        m_delegate->handleURL(url);
    // Behind the launch's own queued steps, as a later launch's action comes.
    if (!action.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, action] { m_managers->runAction(action); }, Qt::QueuedConnection);
}

void DesktopShell::handOver(const QString &url, const QString &action)
{
    // Never a second program on the same store and log: a launch that cannot hand over ends.
    switch (action.isEmpty() ? m_instance->sendToPrimary(url) : m_instance->sendActionToPrimary(action)) {
    case SingleInstance::Handover::delivered:
        m_exitCode = 0;
        break;
    case SingleInstance::Handover::refused:
        qCWarning(lcShell) << "the running Orbel refused the address of this launch (too long)";
        m_exitCode = 0;
        break;
    case SingleInstance::Handover::noAnswer:
        endLaunch("Orbel is already running but does not answer; this launch ends");
        m_exitCode = 1;
        break;
    }
}

DesktopShell::~DesktopShell()
{
    if (!m_delegate)
        return;
    SchemeHandleModal::setServiceCredentialProvider(nullptr);
    AppContext &context = AppContext::shared();
    context.setLoginItemSwitch(nullptr);
    context.setManagers(nullptr);
    context.setSecretStore(nullptr);
    context.setUserStore(nullptr);
    context.setChatActions(nullptr);
    context.setServiceClient(nullptr);
    SchemeHandleModal::setPromptIconProvider({});
}

void DesktopShell::start()
{
    connect(&m_app, &QCoreApplication::aboutToQuit, this, &DesktopShell::stop);
    installLog();
    // After the log: choosing reads the session, which the log names.
    PlatformBackends::install();
    UserDefaultHelper &defaults = UserDefaultHelper::shared();
    GlobalStatus::shared();

    AppContext &context = AppContext::shared();
    context.setMachineIdReader(&MachineId::read);
    if (SessionBus::available()) {
        m_secrets = std::make_unique<KeychainSecretStore>();
    } else {
        qCInfo(lcShell) << "no D-Bus session: running without one; the keyring is off and the sign-in is "
                           "kept for this run only";
        m_secrets = std::make_unique<MemorySecretStore>();
    }
    context.setSecretStore(m_secrets.get());
    m_managers = std::make_unique<DesktopManagers>(context, [this] {
        if (m_delegate)
            m_delegate->applicationShouldHandleReopen();
    });
    context.setManagers(m_managers.get());
    if (DesktopSession::current().isWayland())
        followDesktopHotKeys();
    context.setServiceClient(new NetworkServiceClient(context, this));
    context.setTrustCheck(&AccessibilityTrust::isTrusted);
    m_autostart = std::make_unique<XdgAutostartEntry>(QApplication::applicationDirPath() +
                                                      QStringLiteral("/KestruneMacOSHelper"));
    context.setLoginItemSwitch(m_autostart.get());
    context.setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    // Google sign-in in the default browser; the sign-in window comes forward when the browser returns.
    auto *google = new LoopbackGoogleAuthClient(
        LoopbackGoogleAuthClient::configFromSettings(defaults.localStorage()),
        [](const QUrl &url) { return QDesktopServices::openUrl(url); }, this);
    connect(google, &LoopbackGoogleAuthClient::browserReturned, this, [] {
        if (QWidget *window = KSSignInView::existingWindow()) {
            window->raise();
            window->activateWindow();
        }
    });
    AIGoogleLoginModel::setSharedClient(google);
    // The chat pages' image requests to the service go out as the signed-in user.
    SchemeHandleModal::setServiceCredentialProvider([&context] {
        const std::optional<SignInRecord> &record = context.userLoginInfo();
        return record ? record->token().value_or(QString()) : QString();
    });
    if (const std::optional<QString> paths =
            defaults.localStorage().stringValue(SettingsKeys::serviceImagePaths))
        SchemeHandleModal::setServiceImagePaths(paths->split(QLatin1Char(','), Qt::SkipEmptyParts));

    openStore();
    HomeChatSeams::install();
    HomeLeftSeams::install(context, *m_managers);
    BotCardSeams::install();
    BotDiscoverySeams::install();
    SettingsSeams::install(context, [this] { m_managers->showInviteWindow(); });
    PromptPickerSeams::install();
    // The policy link in an answer opens the bots' disclaimer.
    ChatTranscript::setPolicyWindowOpener(&RobotPolicyView::showWindow);
    new ProgramQuit(PersistenceController::shared().viewContext(), this);
    StartupMark::installIfAsked(this);

    m_delegate = new AppDelegate(context, *m_managers, this);
    m_delegate->setScreenFrames(&screenFrames);
    connect(m_instance, &SingleInstance::urlReceived, m_delegate, &AppDelegate::handleURL);
    connect(m_instance, &SingleInstance::reopenRequested, m_delegate,
            [this] { m_delegate->applicationShouldHandleReopen(); });
    connect(m_instance, &SingleInstance::actionRequested, this,
            [this](const QString &action) { m_managers->runAction(action); });
    connect(&m_app, &QGuiApplication::applicationStateChanged, &context,
            [&context](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    context.reloadOnActivation();
            });

    m_delegate->applicationWillFinishLaunching();
    connectAppearance();
    m_uploader = AnalyticsUploader::startIfConfigured(
        defaults.localStorage().stringValue(SettingsKeys::analyticsEndpoint).value_or(QString()), this);
    m_delegate->applicationDidFinishLaunching();
    // The engine starts and the chat page loads while sign-in and the main window are built; the chat
    // screen takes the page (and what it said meanwhile) when it comes. Queued behind the launch's own
    // queued steps, so the tray icon does not wait for the engine. A new user's first window is the guide,
    // which has no page: the engine's start (its libraries, its processes) waits until the guide is on
    // screen, or for a while when it does not come.
    const auto loadChatPage = [] { ChatWebModel::mainWebModel()->load(PageAddress::pageUrl()); };
    if (!defaults.localStorage().boolValue(SettingsKeys::guideViewKey))
        FirstWindowFrame::after(
            kGuideBeforePageMs,
            [](const QWidget *window) {
                return window->objectName() == QLatin1String(NewUserGuide::windowIdentifier);
            },
            // Behind what the guide's first frame queued (a timer runs after the posted events).
            [loadChatPage] { QTimer::singleShot(0, QCoreApplication::instance(), loadChatPage); });
    else
        QMetaObject::invokeMethod(this, loadChatPage, Qt::QueuedConnection);
    m_managers->startRemoteConfig();
}

void DesktopShell::followDesktopHotKeys()
{
    auto *hotKeys = new ShellDesktopHotKeys(GlobalStatus::shared(), GlobalHotKeys::global(),
                                            [this] { return m_managers->statusControl().statusItem(); }, this);
    const DesktopSession &session = DesktopSession::current();
    if (session.desktop() == DesktopSession::Desktop::kde)
        return; // its portal binds them
    hotKeys->setPageAddsThem(session.desktop() == DesktopSession::Desktop::gnome);
    ShellGnomeShortcuts *gnome = session.desktop() == DesktopSession::Desktop::gnome
                                     ? new ShellGnomeShortcuts(GlobalStatus::shared(), *hotKeys, GnomeCustomShortcuts(), this)
                                     : nullptr;
    SettingsSeams::desktopShortcutsBox() = [gnome](QWidget *parent) -> QWidget * {
        const QList<DesktopShortcutsBox::Command> commands{
            {QCoreApplication::translate("DesktopShell", "Quick Ask"),
             ShellDesktopHotKeys::command(QStringLiteral("quick-ask"))},
            {QCoreApplication::translate("DesktopShell", "Side bar"),
             ShellDesktopHotKeys::command(QStringLiteral("side-bar"))}};
        DesktopShortcutsBox::Adder add;
        if (gnome)
            add = [gnome = QPointer<ShellGnomeShortcuts>(gnome)] { return gnome ? gnome->add() : QString(); };
        return new DesktopShortcutsBox(commands, add, parent);
    };
}

void DesktopShell::openStore()
{
    // A store that cannot be opened stops the program; the user sees why before it does.
    PersistenceController::setFatalHandler([](const QString &message) {
        QMessageBox box(QMessageBox::Critical,
                        QCoreApplication::translate("DesktopShell", "Orbel cannot start"), message);
        g_fatalMessage = &box;
        box.exec();
    });
    StoreEnvironment &environment = StoreEnvironment::shared();
    environment.storeSecret = [this](const QString &name, const QString &secret,
                                     std::function<void(bool)> done) {
        m_secrets->write(name, secret.toUtf8(), std::move(done));
    };
    environment.deviceId = [] { return AppContext::shared().deviceId(); };
    environment.clearListSelection = [] { ListViewSelectDispatch::shared().resetCommands(); };
    AppContext &context = AppContext::shared();
    context.setObjectDeleter([](const QUrl &uri) { PersistenceController::shared().deleteObject(uri); });
    m_userStore = std::make_unique<StoreUserLink>(PersistenceController::shared());
    ListViewSelectDispatch::shared().followDeletions(PersistenceController::shared().viewContext());
    context.setUserStore(m_userStore.get());
    // Uploaded chat images go straight into the page's cache, so the page never fetches them again.
    ContactAttachments::shared().setImageCacheHook(&SchemeHandleModal::cacheImageDataInBackground);
    m_chatManage = new AIChatManage(&PersistenceController::shared(), context.defaults(),
                                    AINetwork::serviceCompletionTransport(&context.queue()), this);
    // Answers an earlier run left open (it was killed, or could not write) fail and are kept.
    m_chatManage->failPendingAnswers();
    // The one road from the views to the engine.
    context.setChatActions(new ChatActions(*m_chatManage, m_chatManage));
    // The signed-in user's profile, prompts and bots follow the service.
    auto *userData = new ShellUserData(context, PersistenceController::shared(), QuickCommandModel::shared(), this);
    m_managers->setUserDataStart([userData] { userData->manager().startObserving(); });
    // The chat page shows the icons of the current user's prompts.
    SchemeHandleModal::setPromptIconProvider(
        [](const QString &key) { return PromptIcons::svgIconForKey(PersistenceController::shared(), key); });
}

void DesktopShell::installLog()
{
    installLogSinks();
    qCInfo(lcShell).noquote() << "Orbel" << QCoreApplication::applicationVersion() << "started";
}

void DesktopShell::connectAppearance()
{
    QApplication::setStyle(new AppStyle);
    m_appearance = new AppearanceFollower(m_app, AppContext::shared(), this);
}

void DesktopShell::stop()
{
    m_delegate->applicationWillTerminate();
    AIGoogleLoginModel::setSharedClient(nullptr);
    if (SettingsStore *group = UserDefaultHelper::shared().groupStorage())
        group->synchronize();
    qCInfo(lcShell) << "stopped";
    LogSinks::flush();
}
