#pragma once

#include <QObject>

#include <functional>

class AppContext;
class IdleWork;
class PersistenceController;
class QuickCommandModel;
class ShellBotSync;
class ShellPromptSync;
class UserDataManager;

// The user-data manager of the program with its steps (the prompt and bot sync runs), the header through the
// service client, and the store's current user: it starts observing at launch and again for another user.
// The runs asked for while the program starts wait until start-up has settled (the conversation on screen):
// their replies' saves would otherwise refresh every list beside the first page's load.
class ShellUserData : public QObject
{
    Q_OBJECT
public:
    ShellUserData(AppContext &context, PersistenceController &store, QuickCommandModel &model,
                  QObject *parent = nullptr);

    UserDataManager &manager() { return *m_manager; }

private:
    void whenSettled(std::function<void()> step);

    IdleWork *m_settled;
    QList<std::function<void()>> m_held;
    ShellPromptSync *m_prompts;
    ShellBotSync *m_bots;
    UserDataManager *m_manager;
};
