#include "Shell/ShellPromptSync.h"

#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/PromptSyncRun.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIUser.h"
#include "Store/Engine/PersistenceController.h"

namespace {
// The order alone while a whole run goes on (or the reverse): tried again a moment later.
UserDataManager::Failure busy()
{
    return {ServiceError{QStringLiteral("a prompt sync is under way"), 0}, true};
}
} // namespace

ShellPromptSync::ShellPromptSync(PersistenceController &store, QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_run(new PromptSyncRun(store, model, this))
{}

void ShellPromptSync::run(AIUser *user, UserDataManager::Done done)
{
    if (m_run->isRunning()) {
        done(busy());
        return;
    }
    // A user's first start: the built-ins are there before the first listing.
    if (user->prompts().isEmpty() && user->managedObjectContext()) {
        DefaultPrompts::insertDefaultPrompts(user, user->managedObjectContext());
        user->managedObjectContext()->saveData();
    }
    await(std::move(done));
    m_run->start(user);
}

void ShellPromptSync::runOrder(AIUser *user, UserDataManager::Done done)
{
    if (m_run->isRunning()) {
        done(busy());
        return;
    }
    await(std::move(done));
    m_run->startOrder(user);
}

void ShellPromptSync::await(UserDataManager::Done done)
{
    auto *once = new QObject(this);
    connect(m_run, &PromptSyncRun::finished, once, [this, once, done](bool ok) {
        delete once;
        if (ok) {
            done(std::nullopt);
            return;
        }
        const ServiceError error = m_run->lastError().value_or(ServiceError{QStringLiteral("prompt sync failed"), 0});
        // An answer with a service code is not asked again; a failed request is.
        done(UserDataManager::Failure{error, !m_run->lastErrorIsServiceCode()});
    });
}
