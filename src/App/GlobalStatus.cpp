/*
 * Holds state shared across the program: the prompt position, the chosen settings page, the
 * robots, the input line, the chat text size and the shortcuts. Values kept in memory announce
 * changes by Qt signals, while shortcut changes go out through senders that carry a flag. Text
 * size and shortcuts are also written to the settings store. Shortcut labels come from the
 * desktop's text first, then the stored keys, then the default.
 */
#include "App/GlobalStatus.h"

#include "Foundation/Clock.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QCoreApplication>

GlobalStatus &GlobalStatus::shared()
{
    // Made at the first call, when the constructor also reads the saved text size from the
    // settings.
    static GlobalStatus status(UserDefaultHelper::shared().localStorage());
    return status;
}

GlobalStatus::GlobalStatus(SettingsStore &localStorage, QObject *parent)
    : QObject(parent)
    , startTime(Clock::now())
    , m_store(localStorage)
{
    // Load the user's text size so it survives a restart.
    m_chatContenSize = storedChatContentSize();
}

void GlobalStatus::setPromptPoint(QPointF point)
{
    // An unchanged point sends no signal, so a listener that writes the same value back causes no
    // loop.
    if (m_promptPoint == point)
        return;
    m_promptPoint = point;
    Q_EMIT promptPointChanged();
}

void GlobalStatus::setSelectMenu(SettingsPage page)
{
    if (m_selectMenu == page)
        return;
    m_selectMenu = page;
    Q_EMIT selectMenuChanged();
}

AIDataChatPeople *GlobalStatus::defaultRobot() const
{
    return m_defaultRobot;
}

AIDataChatPeople *GlobalStatus::selectedRobot() const
{
    return m_selectedRobot;
}

void GlobalStatus::setDefaultRobot(AIDataChatPeople *robot)
{
    // Announced even when the same robot is set again, unlike the prompt point and the settings
    // page.
    m_defaultRobot = robot;
    Q_EMIT defaultRobotChanged();
}

void GlobalStatus::setSelectedRobot(AIDataChatPeople *robot)
{
    m_selectedRobot = robot;
    Q_EMIT selectedRobotChanged();
}

void GlobalStatus::setIsInputAnalyze(bool analyze)
{
    m_isInputAnalyze = analyze;
    Q_EMIT isInputAnalyzeChanged();
}

void GlobalStatus::setInputAtSearchKey(const QString &key)
{
    m_inputAtSearchKey = key;
    Q_EMIT inputAtSearchKeyChanged();
}

void GlobalStatus::setInputTextLength(double length)
{
    m_inputTextLength = length;
    Q_EMIT inputTextLengthChanged();
}

void GlobalStatus::setChatContentSize(float size)
{
    // Written as given, without a range check; the range is applied when the size is read back at
    // the next start.
    m_store.setValue(SettingsKeys::chatContentSizeKey, size);
    m_chatContenSize = size;
    Q_EMIT chatContenSizeChanged();
}

float GlobalStatus::storedChatContentSize() const
{
    const double size = m_store.doubleValue(SettingsKeys::chatContentSizeKey, chatContentSizeNormal);
    // Both limits are allowed. A size outside them is replaced by the normal size, not moved to
    // the nearest limit.
    if (size < chatContentSizeMin || size > chatContentSizeMax)
        return chatContentSizeNormal;
    return float(size);
}

std::optional<KeyCombo> GlobalStatus::storedShortcutKeys(const QString &keyName) const
{
    const QVariant stored = m_store.value(keyName);
    // Nothing stored gives no value, which lets the caller tell an unset shortcut from a saved one
    // and use its default.
    if (!stored.isValid())
        return std::nullopt;
    return KeyCombo::fromStored(stored);
}

void GlobalStatus::saveSidebarShortcut(const KeyCombo &keys)
{
    // Stored before the notice goes out, so a listener that asks for the label reads the new keys.
    m_store.setValue(SettingsKeys::orbelShortcutsKey, keys.toStored());
    sidebarSortcutsChanged.send(true);
}

void GlobalStatus::saveAskShortcut(const KeyCombo &keys)
{
    m_store.setValue(SettingsKeys::askShortcutsKey, keys.toStored());
    askSortcutsChanged.send(true);
}

void GlobalStatus::setDesktopShortcutText(const QString &keyName, const QString &text)
{
    // The contains() test matters for an empty text: value() also gives an empty string for a
    // missing key, so comparing alone would swallow the first "no shortcut" report.
    if (m_desktopShortcutTexts.contains(keyName) && m_desktopShortcutTexts.value(keyName) == text)
        return;
    m_desktopShortcutTexts.insert(keyName, text);
    if (keyName == SettingsKeys::askShortcutsKey)
        askSortcutsChanged.send(true);
    else if (keyName == SettingsKeys::orbelShortcutsKey)
        sidebarSortcutsChanged.send(true);
}

void GlobalStatus::clearDesktopShortcutText(const QString &keyName)
{
    // remove() returns false when there was no entry, and then the label has not changed and no
    // notice is due.
    if (!m_desktopShortcutTexts.remove(keyName))
        return;
    if (keyName == SettingsKeys::askShortcutsKey)
        askSortcutsChanged.send(true);
    else if (keyName == SettingsKeys::orbelShortcutsKey)
        sidebarSortcutsChanged.send(true);
}

QString GlobalStatus::notSetText()
{
    // Translated at each call, so the text follows the translators installed at that moment.
    return QCoreApplication::translate("GlobalStatus", "Not set");
}

// An entry from the desktop wins over the saved keys, and an empty entry means that no chord is
// bound there, shown as "Not set".
std::optional<QString> GlobalStatus::shortcutText(const QString &keyName, const KeyCombo &fallback) const
{
    // A chord that does nothing is never shown.
    if (const auto desktop = m_desktopShortcutTexts.constFind(keyName); desktop != m_desktopShortcutTexts.cend())
        return desktop->isEmpty() ? notSetText() : *desktop;
    // Reached only without a desktop entry. With nothing saved for the sidebar, for example, the
    // label is that of Ctrl+Alt+P.
    return storedShortcutKeys(keyName).value_or(fallback).displayText();
}

std::optional<QString> GlobalStatus::sidebarShortcutText() const
{
    return shortcutText(SettingsKeys::orbelShortcutsKey, defaultSidebarShortcut());
}

std::optional<QString> GlobalStatus::askShortcutText() const
{
    return shortcutText(SettingsKeys::askShortcutsKey, defaultAskShortcut());
}

void GlobalStatus::resetShortcuts()
{
    // Both saves send their own notices. Desktop texts are left alone, so a label taken from one
    // stays until that text is changed or cleared.
    saveSidebarShortcut(defaultSidebarShortcut());
    saveAskShortcut(defaultAskShortcut());
    // False is both the stored default for the send shortcut and the value its listeners receive.
    m_store.setValue(SettingsKeys::sendMsgShortcutsKeyCommand, false);
    sendMsgSortcutsChanged.send(false);
}

// Alt+Space opens the window menu and Super+P switches displays on the common Linux desktops, which hold
// them before any program can: the defaults take Ctrl+Alt with the same keys.
KeyCombo GlobalStatus::defaultSidebarShortcut()
{
    return KeyCombo::fromCodes({VirtualKeyTable::kControl, VirtualKeyTable::kOption, VirtualKeyTable::kP});
}

KeyCombo GlobalStatus::defaultAskShortcut()
{
    return KeyCombo::fromCodes(
        {VirtualKeyTable::kControl, VirtualKeyTable::kOption, VirtualKeyTable::kSpace});
}
