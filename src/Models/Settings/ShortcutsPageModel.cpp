/*
 * Joins the hot-key recorder and the send-key choice into one page state with one changed()
 * signal. appear() reloads both from the settings, and disappear() ends a recording. Choices are
 * written through at once, so there is no separate save step.
 */
#include "Models/Settings/ShortcutsPageModel.h"

#include "App/GlobalStatus.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

ShortcutsPageModel::ShortcutsPageModel(GlobalStatus &status, SettingsStore &standard, DelayScheduler &scheduler,
                                       QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_standard(standard)
    , m_recorder(status, scheduler)
{
    m_sendUsesCommand = m_standard.boolValue(SettingsKeys::sendMsgShortcutsKeyCommand);
    connect(&m_recorder, &ShortcutRecorder::changed, this, &ShortcutsPageModel::changed);
}

QString ShortcutsPageModel::sendText(bool useCommand)
{
    // Inside the program the stored Command is Ctrl.
    return useCommand ? tr("Ctrl+Enter or Shift+Enter") : tr("Enter");
}

void ShortcutsPageModel::appear()
{
    // Read again because the setting may have changed since construction or the last time on
    // screen.
    m_sendUsesCommand = m_standard.boolValue(SettingsKeys::sendMsgShortcutsKeyCommand);
    m_recorder.load();
    Q_EMIT changed();
}

void ShortcutsPageModel::disappear()
{
    m_recorder.cancelRecording();
}

void ShortcutsPageModel::chooseSendKey(bool useCommand)
{
    // Stored before it is sent, so a subscriber that reads the setting finds the new value.
    m_standard.setValue(SettingsKeys::sendMsgShortcutsKeyCommand, useCommand);
    m_status.sendMsgSortcutsChanged.send(useCommand);
    m_sendUsesCommand = useCommand;
    Analytics::log(GAEvent::settings_shortcuts_sendmessage_key, QVariantMap{{QStringLiteral("Key"), sendText(useCommand)}});
    Q_EMIT changed();
}

void ShortcutsPageModel::restoreDefaults()
{
    m_status.resetShortcuts();
    // Must follow resetShortcuts(): restored() reads the stored combinations and would otherwise
    // show the old ones.
    m_recorder.restored();
    m_sendUsesCommand = false;
    Q_EMIT changed();
}
