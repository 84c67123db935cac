#pragma once

#include "Models/Home/ListViewSelectDispatch.h"
#include "Store/Entities/AIUser.h"

#include <QPointer>

class PersistenceController;
class UserDefaultHelper;

// What the bot editor takes from its host: the signed-in user, the store (its view context holds the user;
// a new bot is saved in a background task of it), the main window's selection and the settings.
struct BotEditorEnvironment
{
    QPointer<AIUser> user;
    PersistenceController *store = nullptr;
    QPointer<ListViewSelectDispatch> selectDispatch;
    UserDefaultHelper *defaults = nullptr;

    // The program's own: its store, the main window's dispatcher and settings, for `user`.
    static BotEditorEnvironment app(AIUser *user);
};
