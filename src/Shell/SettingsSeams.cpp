/*
 * Sets up the settings window's shared environment, its page factories, the rating prompt and the
 * other places that open settings or account views. The environment is filled first, since the
 * quick action page takes its store from there when it is built. Pages are made on demand, mostly
 * as a model and a view tied together by ownership. The context is held by reference or address
 * throughout, so it must outlive everything registered here.
 */
#include "Shell/SettingsSeams.h"

#include <QBoxLayout>

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/ServiceEnvironment.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Prompts/OrbelBarPromptViewModel.h"
#include "Models/Settings/AboutPageModel.h"
#include "Models/Settings/AccountMenuModel.h"
#include "Models/Settings/DebugCommands.h"
#include "Models/Settings/GeneralPageModel.h"
#include "Models/Settings/KSCommentOnStar.h"
#include "Models/Settings/ShortcutsPageModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Prompts/KSQuickActionView.h"
#include "Views/Settings/AccountNewMenuView.h"
#include "Views/Settings/KSAboutView.h"
#include "Views/Settings/KSDebugView.h"
#include "Views/Settings/KSGeneralView.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/KSShortCutsView.h"
#include "Views/Settings/RatingRequestCard.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Views/Settings/SettingsPageRegistry.h"
#include "Views/Sidebar/OrbelBarTopView.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace SettingsSeams {

// Returns a reference so that the desktop's setup can assign the maker. The Shortcuts page reads
// it each time it is built, so a maker set after install() still counts for pages built later.
std::function<QWidget *(QWidget *)> &desktopShortcutsBox()
{
    static std::function<QWidget *(QWidget *)> make;
    return make;
}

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
            // The view takes the model by reference, so the model comes first; parenting it to the
            // view afterwards lets the view delete it.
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
            // Above the page's closing stretch.
            if (const auto &makeBox = desktopShortcutsBox()) {
                // The index is that of the last item: with five items the box goes in at 4 and the
                // stretch moves to 5. If the layout is not a box layout, the maker is not called.
                if (auto *layout = qobject_cast<QBoxLayout *>(view->layout()))
                    layout->insertWidget(layout->count() - 1, makeBox(view));
            }
            return view;
        });

    // The rating prompt: the chat views' counting and the "Rate us" entries reach it through the context.
    const auto openUrl = [&context](const QUrl &url) { context.openSystemSettings(url.toString()); };
    // The context is the parent and so owns the prompt. The callbacks tell whether a sign-in
    // window exists, show the rating card and open a page; they hold copies of openUrl, which is a
    // local here.
    auto *rating = new KSCommentOnStar(context.defaults().localStorage(),
                                       {[] { return KSSignInView::existingWindow() != nullptr; },
                                        [openUrl](const QUrl &page) { RatingRequestCard::show(page, openUrl); },
                                        openUrl},
                                       DelayScheduler::mainQueue(), &context);
    context.setCommentOnStar(rating);
    rating->init();

    // Each call makes a new model and a view without a parent, so the caller has to place or
    // delete the view. The model goes with it.
    OrbelBarTopView::pieces().accountMenu = [&context, showInvite](AIUser *user) -> QWidget * {
        auto *model = new AccountMenuModel(AccountMenuModel::FromType::orbel, context, showInvite);
        auto *view = new AccountNewMenuView(*model, user);
        model->setParent(view);
        return view;
    };

    SettingsPageRegistry::shared().registerPage(
        GlobalStatus::SettingsPage::about, [&context, openUrl](AIUser *, QWidget *parent) -> QWidget * {
            // The new-version flag is passed as a function, so the model can read its value at the
            // time of asking instead of one fixed when the page was built.
            auto *model =
                new AboutPageModel(context.appVersion(), [] { return GlobalStatus::shared().hasNewVersion; });
            const QString site = context.webSiteURL().host().remove(QRegularExpression(QStringLiteral("^www\\.")));
            auto *view = new KSAboutView(*model, context.downloadPageURL(), context.privacyURL(),
                                         context.termsURL(), QStringLiteral("support@") + site, openUrl, parent);
            model->setParent(view);
            return view;
        });

    // Only a run against another service than production offers the developer's resets.
    HomeViewSeams::shared().debugPanel = [&context](KSAppHomeView &home, QWidget *parent) -> QWidget * {
        if (ServiceEnvironment::isProduction())
            return nullptr;
        // The quit is queued, so it runs from the event loop after the command that asked for it
        // has returned, not in the middle of it.
        auto commands = std::make_shared<DebugCommands>(
            context, PersistenceController::shared(), context.defaults().localStorage(),
            [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
        // The panel asks for the current user each time through a guarded pointer and gets null
        // once the home view is gone.
        return new KSDebugView(commands, true, [home = QPointer<KSAppHomeView>(&home)] {
            return home ? home->currentUser() : nullptr;
        }, parent);
    };

    SettingsPageRegistry::shared().registerPage(
        GlobalStatus::SettingsPage::quickAction, [](AIUser *user, QWidget *parent) -> QWidget * {
            // The store is dereferenced when the page is built, so the shared environment must
            // have been filled by then.
            return new KSQuickActionView(*SettingsEnvironment::shared().store, user,
                                         QuickCommandModel::shared(), DelayScheduler::mainQueue(), parent);
        });
    // The prompt pickers' settings button shows once it has a window to open.
    OrbelBarPromptViewModel::settingsWindow() = [](GlobalStatus::SettingsPage page) {
        KSSettingView::show(page, QStringLiteral("prompt"));
    };
}

} // namespace SettingsSeams
