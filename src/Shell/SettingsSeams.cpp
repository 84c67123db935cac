#include "Shell/SettingsSeams.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Settings/AccountMenuModel.h"
#include "Models/Popup/DelayScheduler.h"
#include "Models/Settings/GeneralPageModel.h"
#include "Models/Settings/KSCommentOnStar.h"
#include "Models/Settings/ShortcutsPageModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Views/Settings/AccountNewMenuView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Settings/KSGeneralView.h"
#include "Views/Settings/KSShortCutsView.h"
#include "Views/Settings/RatingRequestCard.h"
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

    SettingsPageRegistry::shared().registerPage(
        GlobalStatus::SettingsPage::general, [&context](AIUser *, QWidget *parent) -> QWidget * {
            auto *model = new GeneralPageModel(context, GlobalStatus::shared(), context.defaults().localStorage());
            auto *view = new KSGeneralView(*model, parent);
            model->setParent(view);
            return view;
        });

    SettingsPageRegistry::shared().registerPage(
        GlobalStatus::SettingsPage::shortcut, [&context](AIUser *, QWidget *parent) -> QWidget * {
            auto *model = new ShortcutsPageModel(GlobalStatus::shared(), context.defaults().localStorage(),
                                                 DelayScheduler::mainQueue());
            auto *view = new KSShortCutsView(*model, parent);
            model->setParent(view);
            return view;
        });

    // The rating prompt: the chat views' counting and the "Rate us" entries reach it through the context.
    const auto openUrl = [&context](const QUrl &url) { context.openSystemSettings(url.toString()); };
    auto *rating = new KSCommentOnStar(context.defaults().localStorage(),
                                       {[] { return KSSignInView::existingWindow() != nullptr; },
                                        [openUrl](const QUrl &page) { RatingRequestCard::show(page, openUrl); },
                                        openUrl},
                                       DelayScheduler::mainQueue(), &context);
    context.setCommentOnStar(rating);
    rating->init();

    OrbelBarTopView::pieces().accountMenu = [&context, showInvite](AIUser *user) -> QWidget * {
        auto *model = new AccountMenuModel(AccountMenuModel::FromType::orbel, context, showInvite);
        auto *view = new AccountNewMenuView(*model, user);
        model->setParent(view);
        return view;
    };
}

} // namespace SettingsSeams
