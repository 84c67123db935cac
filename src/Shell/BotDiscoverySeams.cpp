#include "Shell/BotDiscoverySeams.h"

#include "Store/Engine/PersistenceController.h"
#include "Views/Bots/AIRobotCandidateView.h"
#include "Views/Home/BotsTabSeams.h"

namespace BotDiscoverySeams {

void install()
{
    // The pane asks for an empty search, a 30-point chip row and three columns: the page's own start.
    BotsTabSeams::shared().discovery = [](const BotsTabSeams::DiscoveryRequest &,
                                          QWidget *parent) -> QWidget * {
        return new AIRobotCandidateView(PersistenceController::shared().viewContext(), parent);
    };
}

} // namespace BotDiscoverySeams
