#pragma once

#include <QObject>

class AppContext;
class BotSync;
class PersistenceController;

// Runs the bot sync for the current user each time a sign-in with a token settles (at launch with the
// saved sign-in record, and after each sign-in): AppContext::loginSucceeded. Avatar files are drawn by the
// view kit (AvatarPng).
class ShellBotSync : public QObject
{
    Q_OBJECT
public:
    ShellBotSync(AppContext &context, PersistenceController &store, QObject *parent = nullptr);

private:
    void start();

    PersistenceController &m_store;
    BotSync *m_sync;
};
