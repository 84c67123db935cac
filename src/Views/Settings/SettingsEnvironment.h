#pragma once

#include <functional>

class AppContext;
class GlobalStatus;
class PersistenceController;
class SettingsStore;

// What the settings window and the feedback form work with, set once by the shell before either opens.
struct SettingsEnvironment
{
    AppContext *context = nullptr;
    GlobalStatus *status = nullptr;
    PersistenceController *store = nullptr;
    SettingsStore *standard =
        nullptr;                      // the standard settings ("KSGuideView.isGuided", the remembered e-mail)
    std::function<void()> showInvite; // the invite window; empty: no invitation is offered

    static SettingsEnvironment &shared();
};
