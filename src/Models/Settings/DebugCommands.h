#pragma once

#include <functional>

class AIUser;
class AppContext;
class PersistenceController;
class SettingsStore;

// The developer's reset commands, offered only against a service other than production: each wipes local
// state and ends the program once everything is written, so the next start begins clean. Main thread.
class DebugCommands
{
public:
    // `quit` ends the program (through the event loop).
    DebugCommands(AppContext &context, PersistenceController &store, SettingsStore &standard,
                  std::function<void()> quit);

    // No sign-in, no stored users.
    void clearDatabase();
    // No sign-in, a new device id on first use; the users stay, `user` under a new id.
    void clearDeviceId(AIUser *user);
    // No sign-in, no stored users, a new device id and no standard settings; the shared suite keeps all but
    // the sign-in record.
    void clearAll();

private:
    void deleteUsers();

    AppContext &m_context;
    PersistenceController &m_store;
    SettingsStore &m_standard;
    std::function<void()> m_quit;
};
