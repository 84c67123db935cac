/*
 * Resets local state through the app context, the object store and the settings, in three
 * combinations. Each command does its work first and calls m_quit last, since what is changed in
 * the view context has to be saved before the program ends.
 */
#include "Models/Settings/DebugCommands.h"

#include "App/AppContext.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Service/SignInContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"

#include <QUuid>

DebugCommands::DebugCommands(AppContext &context, PersistenceController &store, SettingsStore &standard,
                             std::function<void()> quit)
    : m_context(context)
    , m_store(store)
    , m_standard(standard)
    , m_quit(std::move(quit))
{
}

void DebugCommands::clearDatabase()
{
    m_context.signOut();
    deleteUsers();
    m_quit();
}

// A null user skips only the new id; the save, the sign-out and the quit still happen.
void DebugCommands::clearDeviceId(AIUser *user)
{
    m_context.removeDeviceId();
    m_context.updateAppState(AppState::unbing);
    if (user)
        user->setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_store.viewContext()->saveData();
    m_context.signOut();
    m_quit();
}

void DebugCommands::clearAll()
{
    m_context.signOut();
    deleteUsers();
    m_context.removeDeviceId();
    m_context.updateAppState(AppState::unbing);
    m_context.signOut();
    m_standard.clear();
    // The cleared settings are synchronized before quitting, so that the removal does not depend
    // on a later write.
    m_standard.synchronize();
    m_quit();
}

void DebugCommands::deleteUsers()
{
    ManagedObjectContext *context = m_store.viewContext();
    for (AIUser *user : context->fetch<AIUser>())
        context->deleteObject(user);
    // One save after the loop covers all the deletions.
    context->saveData();
}
