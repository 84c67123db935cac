#include "Shell/SettingsSeams.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Popup/DelayScheduler.h"
#include "Models/Prompts/OrbelBarPromptViewModel.h"
#include "Models/Settings/AccountMenuModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Views/Prompts/KSQuickActionView.h"
#include "Views/Settings/AccountNewMenuView.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Views/Settings/SettingsPageRegistry.h"
#include "Views/Sidebar/OrbelBarTopView.h"

namespace SettingsSeams {

void install(AppContext &context, std::function<void()> showInvite)
{
    SettingsEnvironment &environment = SettingsEnvironment::shared();
    environment.context = &context;
    environment.status = &GlobalStatus::shared();
    environment.store = &PersistenceController::shared();
    environment.standard = &context.defaults().localStorage();
    environment.showInvite = showInvite;

    OrbelBarTopView::pieces().accountMenu = [&context, showInvite](AIUser *user) -> QWidget * {
        auto *model = new AccountMenuModel(AccountMenuModel::FromType::orbel, context, showInvite);
        auto *view = new AccountNewMenuView(*model, user);
        model->setParent(view);
        return view;
    };

    SettingsPageRegistry::shared().registerPage(
        GlobalStatus::SettingsPage::quickAction, [](AIUser *user, QWidget *parent) -> QWidget * {
            return new KSQuickActionView(*SettingsEnvironment::shared().store, user,
                                         QuickCommandModel::shared(), DelayScheduler::mainQueue(), parent);
        });
    // The prompt pickers' settings button shows once it has a window to open.
    OrbelBarPromptViewModel::settingsWindow() = [](GlobalStatus::SettingsPage page) {
        KSSettingView::show(page, QStringLiteral("prompt"));
    };
}

} // namespace SettingsSeams
