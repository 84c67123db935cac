/*
 * Wires the user-data manager to the shell: the constructor builds the sync runners, fills a table
 * of steps with closures over them and moves it into the manager. The store's shared environment
 * then gets two hooks that start and restart the manager's observing. Steps passed to whenSettled
 * wait in m_held until the idle work has run; after that they run at once.
 */
#include "Shell/ShellUserData.h"

#include "App/AppContext.h"
#include "App/Links/ServiceClientLink.h"
#include "App/UserData/UserDataManager.h"
#include "Foundation/IdleWork.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Shell/ShellBotSync.h"
#include "Shell/ShellPromptSync.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/StoreEnvironment.h"

ShellUserData::ShellUserData(AppContext &context, PersistenceController &store, QuickCommandModel &model,
                             QObject *parent)
    : QObject(parent)
    , m_settled(new IdleWork(
          IdleWork::startSettledQuietMs, IdleWork::startSettledLatestMs,
          [this] {
              // The list is emptied before its steps run, so a step that calls whenSettled cannot
              // alter the list being walked.
              const auto held = std::exchange(m_held, {});
              for (const auto &step : held)
                  step();
          },
          this))
    , m_prompts(new ShellPromptSync(store, model, this))
    , m_bots(new ShellBotSync(store, this))
{
    UserDataManager::Steps steps;
    steps.quickPrompt = [this](AIUser *user, UserDataManager::Done done) { m_prompts->run(user, std::move(done)); };
    steps.promptOrder = [this](AIUser *user, UserDataManager::Done done) {
        m_prompts->runOrder(user, std::move(done));
    };
    steps.contactList = [this](AIUser *user, UserDataManager::Done done) { m_bots->run(user, std::move(done)); };
    steps.setAuthorization = [&context](const QString &token) { context.serviceClient().setAuthorization(token); };
    steps.updatePromptSeconds = [&context] {
        return context.defaults().localStorage().doubleValue(SettingsKeys::updatePrompt, 0);
    };
    steps.whenSettled = [this](std::function<void()> step) { whenSettled(std::move(step)); };
    // The table must be complete by here, since it is moved away.
    m_manager = new UserDataManager(context, store, std::move(steps), this);
    StoreEnvironment &environment = StoreEnvironment::shared();
    // Both hooks ignore the user they are given and look up m_manager only when called.
    environment.startUserDataManager = [this](AIUser *) { m_manager->startObserving(); };
    environment.restartUserDataManager = [this](AIUser *) { m_manager->restartObserving(); };
}

void ShellUserData::whenSettled(std::function<void()> step)
{
    if (m_settled->hasRun())
        step();
    else
        m_held.append(std::move(step));
}
