/*
 * Joins the remote configuration to the program by filling a set of hooks and handing them to the
 * configuration object. The hooks pass its decisions on to the global status, the list dispatch,
 * the upgrade window and the web-session settings. The constructor only wires things up; nothing
 * is started until start() is called, by which time every object the hooks reach exists.
 */
#include "Shell/ShellRemoteConfig.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "App/Links/ShellManagers.h"
#include "App/RemoteConfig/AppRemoteConfig.h"
#include "Core/Chat/WebSession/AIOpenAiConfig.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "Models/Upgrade/AppVersionUpgradeModel.h"
#include "Views/Home/MainWindowManager.h"
#include "Views/Upgrade/AppVersionUpgradeView.h"
#include "Widgets/Windows/ShakeableWindow.h"

#include <QWindow>

ShellRemoteConfig::ShellRemoteConfig(AppContext &context, ShellManagers &managers, QObject *parent)
    : QObject(parent)
{
    AppRemoteConfig::Hooks hooks;
    hooks.setHasNewVersion = [](bool found) { GlobalStatus::shared().hasNewVersion = found; };
    hooks.setSupportWebapi = [](bool support) { ListViewSelectDispatch::shared().setSupportWebapi(support); };
    hooks.showPrompt = [this] { AppVersionUpgradeView::showWindow(*m_prompt); };
    // A transient parent is set between native windows, and windowHandle() is null until a widget
    // has one. If either window is missing or not yet native, nothing is changed.
    hooks.keepPromptAboveMainWindow = [] {
        QWidget *main = MainWindowManager::findMainWindow();
        ShakeableWindow *prompt = AppVersionUpgradeView::findWindow();
        if (main && prompt && main->windowHandle() && prompt->windowHandle())
            prompt->windowHandle()->setTransientParent(main->windowHandle());
    };
    hooks.closeMainWindow = [&managers] { managers.hideMainWindow(); };
    // The web-session route's settings: its address and page scripts are kept for the route.
    SettingsStore &settings = context.defaults().localStorage();
    // Made before the configuration, because handOverOpenai writes into it.
    m_openAiConfig =
        std::make_unique<AIOpenAiConfig>(settings, context.queue(), AIOpenAiConfig::defaultOptions(settings));
    hooks.handOverOpenai = [this](const AINetwork::AppConfig::ResultModel::Openai &openai) {
        m_openAiConfig->setData(openai);
    };
    m_config = std::make_unique<AppRemoteConfig>(
        context.defaults(), [&context] { return context.appVersion(); }, std::move(hooks));
    // The model needs the finished configuration, so it comes last. Until this line m_prompt is
    // null and showPrompt, which dereferences it, must not run.
    m_prompt = std::make_unique<AppVersionUpgradeModel>(*m_config, context);
}

ShellRemoteConfig::~ShellRemoteConfig() = default;

void ShellRemoteConfig::start()
{
    m_config->start();
}

bool ShellRemoteConfig::isUpdateForced() const
{
    return m_config->upgradSate.value() == AppRemoteConfig::UpgradMenu::force;
}

// Without an open prompt this does nothing; it does not open one.
void ShellRemoteConfig::shakePrompt()
{
    if (ShakeableWindow *prompt = AppVersionUpgradeView::findWindow())
        prompt->shake();
}
