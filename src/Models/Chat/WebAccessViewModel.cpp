/*
 * Keeps two values apart: what the switch shows (m_webAccess) and what was last read from the
 * store (m_lastRead), so only a new stored value overrides the switch. The user's turn and an
 * adopted value both pass through change(), where the event is logged and the signal sent.
 */
#include "Models/Chat/WebAccessViewModel.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

WebAccessViewModel::WebAccessViewModel(WebAccessViewType type, SettingsStore *groupStorage, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_groupStorage(groupStorage)
{
    m_lastRead = storedFlag();
    m_webAccess = m_lastRead;
    if (groupStorage) {
        connect(groupStorage, &SettingsStore::valueChanged, this, [this](const QString &key) {
            if (key == SettingsKeys::autoSearch)
                refresh();
        });
    }
}

GAEvent WebAccessViewModel::event(WebAccessViewType type, bool on)
{
    switch (type) {
    case WebAccessViewType::fastSearch:
        return on ? GAEvent::fastSmartAsk_webAccess_open : GAEvent::fastSmartAsk_webAccess_close;
    case WebAccessViewType::orbelbar:
        return on ? GAEvent::sidebar_webAccess_open : GAEvent::sidebar_webAccess_close;
    case WebAccessViewType::mainWindow:
        break;
    }
    return on ? GAEvent::main_window_webAccess_open : GAEvent::main_window_webAccess_close;
}

void WebAccessViewModel::setWebAccess(bool on)
{
    // Runs before the write: if the store's valueChanged then leads back into refresh(), the
    // switch already has the value and change() returns without a second event or signal.
    change(on);
    if (m_groupStorage)
        m_groupStorage->setAutoSearch(m_webAccess);
}

void WebAccessViewModel::refresh()
{
    const bool stored = storedFlag();
    // Compared with the last read, not with the switch: without a store both reads give false, so
    // a switch the user turned on stays on.
    if (stored == m_lastRead)
        return;
    m_lastRead = stored;
    change(stored);
}

bool WebAccessViewModel::storedFlag() const
{
    return m_groupStorage && m_groupStorage->autoSearch();
}

void WebAccessViewModel::change(bool on)
{
    if (on == m_webAccess)
        return;
    m_webAccess = on;
    Analytics::log(event(m_type, on));
    Q_EMIT webAccessChanged(on);
}
