/*
 * Builds the desktop services in a fixed order at start-up and writes everything out at the end.
 * Signals, log and settings come first; then the application context receives its helpers and the
 * stored appearance is applied. Later, desktop colour changes go to the context, and its
 * appearance signal comes back here to set the palette. A termination signal ends in the same stop
 * step as a normal quit, through aboutToQuit.
 */
#include "ViewComponents/DesktopShell.h"

#include "App/Context/AnalyticsUploader.h"
#include "App/Context/AppContext.h"
#include "App/Context/GAEvent.h"
#include "App/Context/GlobalStatus.h"
#include "App/Context/LogSinks.h"
#include "App/Context/SettingsKeys.h"
#include "App/Context/UserDefaultHelper.h"
#include "Platform/DesktopColorScheme.h"
#include "Platform/UnixSignalWatcher.h"
#include "Platform/XdgAutostartEntry.h"
#include "Platform/XdgPaths.h"
#include "ViewComponents/AppPalette.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShell, "orbel.shell")

DesktopShell::DesktopShell(QApplication &app)
    : m_app(app)
{
    // First, so that a stop request during start-up still ends the program cleanly.
    m_signals = new UnixSignalWatcher(this);
    connect(m_signals, &UnixSignalWatcher::terminationRequested, &m_app, [](int signalNumber) {
        qCInfo(lcShell) << "stopping on signal" << signalNumber;
        QCoreApplication::quit();
    });
    // quit() leads here too, so settings and log are written out on either way of ending.
    connect(&m_app, &QCoreApplication::aboutToQuit, this, &DesktopShell::stop);
    installLog();
    UserDefaultHelper &defaults = UserDefaultHelper::shared();
    GlobalStatus::shared();
    // There may be no group storage, so the version is recorded only when there is one.
    if (SettingsStore *group = defaults.groupStorage()) {
        group->setValue(SettingsKeys::orbelVersion, AppContext::shared().appVersion());
        group->synchronize();
    }

    AppContext &context = AppContext::shared();
    m_autostart = std::make_unique<XdgAutostartEntry>(QApplication::applicationDirPath() +
                                                      QStringLiteral("/KestruneMacOSHelper"));
    // The context gets a bare pointer while this object keeps ownership; the destructor has to
    // take it back.
    context.setLoginItemSwitch(m_autostart.get());
    context.setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    // Connected before the stored appearance is applied, so that a change signalled by that call
    // already reaches the palette.
    connectAppearance();
    context.applyStoredAppearance();
    context.loadCountries();
    m_uploader = AnalyticsUploader::startIfConfigured(
        defaults.localStorage().stringValue(SettingsKeys::analyticsEndpoint).value_or(QString()), this);
    Analytics::log(GAEvent::APP_launch);
    context.setOpenAtLogin(std::nullopt);
}

DesktopShell::~DesktopShell()
{
    // Runs before the members are destroyed, so the context is not left pointing at a deleted
    // autostart entry.
    AppContext::shared().setLoginItemSwitch(nullptr);
}

void DesktopShell::installLog()
{
    // A failure is only a warning: the program goes on without log files.
    if (!LogSinks::install(XdgPaths::logFolder()))
        qCWarning(lcShell) << "log files cannot be written in" << XdgPaths::logFolder();
    qCInfo(lcShell).noquote() << "Orbel" << QCoreApplication::applicationVersion() << "started";
}

void DesktopShell::connectAppearance()
{
    AppContext &context = AppContext::shared();
    m_colorScheme = new DesktopColorScheme(this);
    // Gives the context the present state first, since darkChanged tells only of later changes.
    context.setSystemAppearanceDark(m_colorScheme->isDark());
    connect(m_colorScheme, &DesktopColorScheme::darkChanged, &context, &AppContext::setSystemAppearanceDark);
    connect(&context, &AppContext::appearanceChanged, this, [this](int mode, bool dark) {
        // Following the desktop: Qt's own theme may not know the portal's preference, so a dark
        // preference gets our dark palette.
        const AppPalette::Look look = mode == 0   ? AppPalette::Look::Light
                                      : dark      ? AppPalette::Look::Dark
                                                  : AppPalette::Look::System;
        // Mode 0 stays light even when dark is true; any other mode gives Dark when dark is true
        // and System when it is false.
        AppPalette::apply(m_app, look);
    });
}

void DesktopShell::stop()
{
    UserDefaultHelper &defaults = UserDefaultHelper::shared();
    defaults.localStorage().synchronize();
    if (SettingsStore *group = defaults.groupStorage())
        group->synchronize();
    qCInfo(lcShell) << "stopped";
    // Flushed last, so that the "stopped" line is written out too.
    LogSinks::flush();
}
