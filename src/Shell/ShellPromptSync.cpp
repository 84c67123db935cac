#include "Shell/ShellPromptSync.h"

#include "App/AppContext.h"
#include "Core/Prompts/PromptSyncRun.h"
#include "Store/Engine/PersistenceController.h"

ShellPromptSync::ShellPromptSync(AppContext &context, PersistenceController &store, QuickCommandModel &model,
                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_run(new PromptSyncRun(store, model, this))
{
    connect(&context, &AppContext::loginSucceeded, this, [this] { m_run->start(m_store.currentUser()); });
}
