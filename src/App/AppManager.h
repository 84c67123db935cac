#pragma once

#include "App/Login/AppLoginState.h"

#include <QObject>
#include <QString>

#include <memory>

class Agentor;
class AppContext;
class FullChecker;
class IconManagerLink;
class OrbelManagerLink;
class ScreenSpaces;
class ShellManagers;

// Owns the side bar's manager, the launcher icon's manager and the full-screen detection; decides at each
// sent login state which interface comes up (the main window, the sign-in window or nothing), and opens
// handed-over text in the side bar over a full-screen program, else in the main window. One per run, made
// by the composition root on first use. Main thread.
class AppManager : public QObject
{
    Q_OBJECT
public:
    // How long after opening the chat the handed-over text follows ("transferTextToOrbelName").
    static constexpr int kTransferDelayMs = 100;

    // The one app manager, once made; null before.
    static AppManager *shared();

    // The managers of the icon and the side bar are the side-bar subsystem's; without them the manager uses
    // links that do nothing. The second phase (icon, side bar, login-state reaction, full-screen detection)
    // runs on the next turn of the event loop.
    AppManager(AppContext &context, ShellManagers &managers, ScreenSpaces &spaces,
               IconManagerLink *icon = nullptr, OrbelManagerLink *orbel = nullptr, QObject *parent = nullptr);
    ~AppManager() override;

    IconManagerLink &icon() { return *m_icon; }
    OrbelManagerLink &orbel() { return *m_orbel; }
    Agentor &agentor() { return *m_agentor; }
    FullChecker &fullChecker() { return *m_fullChecker; }

    // Set by the reopen path (second launch, tray click) before it sends the login state again; the main
    // window's opener reads and clears it.
    bool homeWindowOpenFromDack = false;

    // Opens the chat for text handed over by another window (the quick-ask panel passes itself and an empty
    // text): the side bar over a full-screen program, else the main window on the pointer's screen; 0.1 s
    // later "transferTextToOrbelName" carries [ordinary desktop, text].
    void showChatWindow(const QString &text, const QObject *window);
    // Orders the main window out, unpins and hides the side bar and the icon, and closes the other windows.
    void hideEverything();

private:
    void setUpLater();
    void reactToLoginState(AppLoginState state);
    void bringUpInterface();

    AppContext &m_context;
    ShellManagers &m_managers;
    ScreenSpaces &m_spaces;
    std::unique_ptr<IconManagerLink> m_ownIcon;
    IconManagerLink *m_icon;
    std::unique_ptr<OrbelManagerLink> m_ownOrbel;
    OrbelManagerLink *m_orbel;
    Agentor *m_agentor;
    FullChecker *m_fullChecker;
};
