/*
 * Keeps one global shortcut registered for toggling the side bar. The status's
 * sidebarSortcutsChanged drives it: each value drops the old registration and makes a new one from
 * the stored keys. A press ends in the toggle callback, and a refused registration goes to the
 * links as a message for the user.
 */
#include "Views/Sidebar/SideBarHotKey.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "App/GlobalStatus.h"
#include "Views/Sidebar/SideBarLinks.h"

SideBarHotKey::SideBarHotKey(GlobalStatus &status, SideBarLinks &links, std::function<void()> toggleSideBar,
                             QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_links(links)
    , m_toggleSideBar(std::move(toggleSideBar))
{
    // A current value: the first registration happens here.
    m_subscription = status.sidebarSortcutsChanged.subscribe(this, [this](bool) { reregisterHotKey(); });
}

SideBarHotKey::~SideBarHotKey()
{
    m_status.sidebarSortcutsChanged.unsubscribe(m_subscription);
}

void SideBarHotKey::reregisterHotKey()
{
    // The old registration goes first, so the same chord does not collide with itself, and nothing
    // stays registered if the new chord is empty.
    m_hotKey.reset();
    registerHotKey();
}

void SideBarHotKey::registerHotKey()
{
    // The default applies only when nothing is stored; a stored combination without a chord leaves
    // the shortcut off, with no report.
    const KeyCombo keys = m_status.storedShortcutKeys(SettingsKeys::orbelShortcutsKey)
                              .value_or(GlobalStatus::defaultSidebarShortcut());
    const HotKeyChord chord = HotKeyChord::fromCombo(keys);
    if (chord.kind == HotKeyChord::Kind::none)
        return;
    GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::none;
    m_hotKey = GlobalHotKeys::global().registerHotKey(
        chord, [this] { handleHotKey(); }, &refusal, {}, QStringLiteral("side-bar"));
    if (!m_hotKey)
        report(chord, refusal);
}

void SideBarHotKey::handleHotKey()
{
    // A property that was never set reads as false, so the shortcut works unless the flag is
    // raised.
    if (m_status.property("orbelShortcutsIsSetting").toBool())
        return;
    Analytics::log(GAEvent::sidebar_hot_key_show);
    if (m_toggleSideBar)
        m_toggleSideBar();
}

void SideBarHotKey::report(const HotKeyChord &chord, GlobalHotKeys::Refusal refusal)
{
    QString why;
    switch (refusal) {
    case GlobalHotKeys::Refusal::taken:
        why = tr("The side bar's shortcut %1 is used by another program. Choose another one in the settings.");
        break;
    case GlobalHotKeys::Refusal::unsupported:
    case GlobalHotKeys::Refusal::noKey:
        why = tr("The side bar's shortcut %1 cannot be used on this desktop.");
        break;
    case GlobalHotKeys::Refusal::noDisplay:
        // Not on X11 (a test's offscreen run, or Wayland): there is no global hot key to offer.
        return;
    case GlobalHotKeys::Refusal::none:
        return;
    }
    // Each message holds one %1, filled here with the chord's text.
    m_links.reportHotKeyProblem(why.arg(chord.text));
}
