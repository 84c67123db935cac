/*
 * Registers how the main window's left column and the panes of the bots tab are built. The
 * column's factory gathers callbacks into the app's managers and settings window and moves them
 * into the new view, while the bots tab's factories turn each request into a list, profile card or
 * editor. Widgets are made on demand, so what a factory checks is the state at that moment, not at
 * installation.
 */
#include "Shell/HomeLeftSeams.h"

#include "App/AppContext.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/Links/ShellManagers.h"
#include "Foundation/DelayScheduler.h"
#include "Models/Settings/AccountMenuModel.h"
#include "Shell/HomeChatSeams.h"
#include "Store/Entities/AIUser.h"
#include "Views/Bots/AIContactListView.h"
#include "Views/Bots/KSAddRobotView.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Home/BotsTabSeams.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeViewContact.h"
#include "Views/Home/KSHomeLeftView.h"
#include "Views/Settings/AccountNewMenuView.h"
#include "Views/Settings/KSContactUsView.h"
#include "Views/Settings/KSSettingView.h"
#include "Widgets/Buttons/ContentButton.h"

namespace HomeLeftSeams {

// The column's factory keeps both arguments by reference, as do the callbacks it hands out, so
// they must outlive the column and the registered factory.
void install(AppContext &context, ShellManagers &managers)
{
    HomeViewSeams &seams = HomeViewSeams::shared();
    seams.leftColumn = [&context, &managers](KSAppHomeView &home, QWidget *parent) -> QWidget * {
        KSHomeLeftMoreMenu::Links links;
        links.showInviteWindow = [&managers] { managers.showInviteWindow(); };
        links.openBrowserExtension = [&managers] { managers.openSafariExtension(false); };
        links.showWhatsNewGuideWindow = [&managers] { managers.showWhatsNewGuideWindow(); };
        // Asked once as the column is built: without a rating prompt at that time the link stays
        // unset for this column, even if a prompt is set later.
        if (context.commentOnStar().hasRatingPrompt())
            links.showRatingPrompt = [&context] { context.commentOnStar().showRatingPrompt(true); };
        links.showContactUs = [](const QString &source) { KSContactUsView::show(source); };
        KSHomeLeftView::Environment environment{
            context,
            [&context, &managers](AIUser *user) -> QWidget * {
                // The view needs the model at construction, so the model starts without a parent
                // and is then given to the view, which deletes it.
                auto *model = new AccountMenuModel(AccountMenuModel::FromType::main, context,
                                                   [&managers] { managers.showInviteWindow(); });
                auto *view = new AccountNewMenuView(*model, user);
                model->setParent(view);
                return view;
            },
            [] { KSSettingView::show(); },
            links,
            DelayScheduler::mainQueue()};
        return new KSHomeLeftView(home, std::move(environment), parent);
    };
    seams.contactTab = [](KSAppHomeView &home, QWidget *parent) -> QWidget * {
        return new KSAppHomeViewContact(home, parent);
    };

    BotsTabSeams &bots = BotsTabSeams::shared();
    bots.contactList = [](const BotsTabSeams::ListRequest &request, QWidget *parent) -> QWidget * {
        // The dispatcher is dereferenced unchecked: a list request must carry one.
        auto *list = new AIContactListView(HomeChatSeams::listEnvironment(request.user, *request.dispatch), parent);
        // A pane that cannot be shown is not offered.
        if (ContentButton *create = list->createButton(); create && !request.offersCreate)
            create->hide();
        // The list may have no such button, hence the pointer test before the request's flag is
        // looked at.
        if (ContentButton *discover = list->discoverButton(); discover && !request.offersDiscover)
            discover->hide();
        return list;
    };
    bots.profile = [](const BotsTabSeams::ProfileRequest &request, QWidget *parent) -> QWidget * {
        // The card sits in the tab and cannot be closed there. Its edit callback is set only if
        // the request has one, and drops the card's partner argument because the request's
        // function takes none.
        KSProfilePopverViewModel::Host host;
        host.showInTab = TabIndex::contact;
        host.closable = false;
        if (request.edit)
            host.editProfile = [edit = request.edit](AIDataChatPeople *) { edit(); };
        return new KSProfilePopverView(request.bot, request.user, std::move(host), {}, parent);
    };
    // The pane's editor moves the bots tab's selection itself when it is done.
    bots.editor = [](const BotsTabSeams::EditorRequest &request, QWidget *parent) -> QWidget * {
        return new KSAddRobotView(request.bot, request.user, KSAddRobotView::Presentation::embedded, parent);
    };
}

} // namespace HomeLeftSeams
