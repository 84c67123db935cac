#pragma once

#include <QObject>

class AppContext;
class PersistenceController;
class QuickCommandModel;
class ShellBotSync;
class ShellPromptSync;
class UserDataManager;

// The user-data manager of the program with its steps (the prompt and bot sync runs), the header through the
// service client, and the store's current user: it starts observing at launch and again for another user.
class ShellUserData : public QObject
{
    Q_OBJECT
public:
    ShellUserData(AppContext &context, PersistenceController &store, QuickCommandModel &model,
                  QObject *parent = nullptr);

    UserDataManager &manager() { return *m_manager; }

private:
    ShellPromptSync *m_prompts;
    ShellBotSync *m_bots;
    UserDataManager *m_manager;
};
