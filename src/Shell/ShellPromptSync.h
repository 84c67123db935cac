#pragma once

#include "App/UserData/UserDataManager.h"

#include <QObject>

class AIUser;
class PersistenceController;
class PromptSyncRun;
class QuickCommandModel;

// The user-data manager's prompt steps: a whole prompt sync run, or its order step alone, for a user.
class ShellPromptSync : public QObject
{
    Q_OBJECT
public:
    ShellPromptSync(PersistenceController &store, QuickCommandModel &model, QObject *parent = nullptr);

    void run(AIUser *user, UserDataManager::Done done);
    void runOrder(AIUser *user, UserDataManager::Done done);

private:
    void await(UserDataManager::Done done);

    PromptSyncRun *m_run;
};
