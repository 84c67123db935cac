#pragma once

#include "App/UserData/UserDataManager.h"

#include <QObject>

class AIUser;
class BotSync;
class PersistenceController;

// The user-data manager's bot step: one run of the bot sync for a user. Avatar files are drawn by the view kit
// (AvatarPng).
class ShellBotSync : public QObject
{
    Q_OBJECT
public:
    ShellBotSync(PersistenceController &store, QObject *parent = nullptr);

    void run(AIUser *user, UserDataManager::Done done);

private:
    BotSync *m_sync;
};
