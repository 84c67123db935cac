#include "Shell/BotDiscoverySeams.h"

#include "Models/Bots/KSProfilePopverViewModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Views/Bots/AIRobotCandidateView.h"
#include "Views/Bots/KSAddRobotView.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Home/BotsTabSeams.h"

namespace BotDiscoverySeams {

void install()
{
    // The pane asks for an empty search, a 30-point chip row and three columns: the page's own start.
    BotsTabSeams::shared().discovery = [](const BotsTabSeams::DiscoveryRequest &request,
                                          QWidget *parent) -> QWidget * {
        auto *page = new AIRobotCandidateView(PersistenceController::shared().viewContext(), parent);
        AIUser *user = request.user;
        // A card's bot is the page's temporary record, never saved: the page drops it when the sheets are
        // gone, and the card's "Add Bot" stores a copy of it as the user's.
        page->setProfileCardFactory([user](AIDataChatPeople *bot,
                                           const AIRobotCandidateView::ProfileActions &actions) -> QWidget * {
            KSProfilePopverViewModel::Host host;
            host.showInTab = TabIndex::contact;
            host.closable = true;
            // The bot lives outside the user's context: an add stores a copy of it as the user's.
            host.needDelete = true;
            host.closeAction = actions.close;
            host.editProfile = actions.edit;
            return new KSProfilePopverView(bot, user, std::move(host));
        });
        page->setEditorFactory([user](AIDataChatPeople *bot, const std::function<void()> &close) -> QWidget * {
            auto *editor = new KSAddRobotView(bot, user, KSAddRobotView::Presentation::sheet);
            QObject::connect(editor, &KSAddRobotView::closed, editor, close);
            return editor;
        });
        return page;
    };
}

} // namespace BotDiscoverySeams
