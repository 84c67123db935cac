/*
 * Fills the bot editor's environment with the program-wide shared store, dispatcher and settings,
 * so only the user comes from the caller.
 */
#include "Models/Bots/BotEditorEnvironment.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/PersistenceController.h"

BotEditorEnvironment BotEditorEnvironment::app(AIUser *user)
{
    BotEditorEnvironment environment;
    environment.user = user;
    environment.store = &PersistenceController::shared();
    environment.selectDispatch = &ListViewSelectDispatch::shared();
    environment.defaults = &UserDefaultHelper::shared();
    return environment;
}
