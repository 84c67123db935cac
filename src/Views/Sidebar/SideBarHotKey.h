#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QObject>

#include <functional>
#include <memory>

class GlobalStatus;
class SideBarLinks;

// The side bar's system-wide hot key: the combination stored under "OrbelShortcutsKey" (Command+P, that is
// Super+P, when none is stored), registered again on every change the shortcut settings send, and pressed
// to toggle the side bar unless the settings are recording a new combination. It lives exactly as long as
// this object. A combination that cannot be registered is reported through the side bar's links.
class SideBarHotKey : public QObject
{
    Q_OBJECT
public:
    SideBarHotKey(GlobalStatus &status, SideBarLinks &links, std::function<void()> toggleSideBar,
                  QObject *parent = nullptr);
    ~SideBarHotKey() override;

    // The registered hot key, or null.
    const GlobalHotKey *hotKey() const { return m_hotKey.get(); }

    void reregisterHotKey();
    void registerHotKey();
    void handleHotKey();

private:
    void report(const HotKeyChord &chord, GlobalHotKeys::Refusal refusal);

    GlobalStatus &m_status;
    SideBarLinks &m_links;
    std::function<void()> m_toggleSideBar;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    int m_subscription = 0;
};
