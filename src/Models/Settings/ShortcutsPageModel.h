#pragma once

#include "Models/Settings/ShortcutRecorder.h"

#include <QObject>

class DelayScheduler;
class GlobalStatus;
class SettingsStore;

// The Shortcuts settings page: the two hot-key rows (its recorder), the key that sends a chat message, and
// restoring the defaults. On screen it loads the stored shortcuts; hidden, it ends any recording, so no hot
// key stays quiet behind a closed window. Main thread only.
class ShortcutsPageModel : public QObject
{
    Q_OBJECT
public:
    ShortcutsPageModel(GlobalStatus &status, SettingsStore &standard, DelayScheduler &scheduler,
                       QObject *parent = nullptr);

    ShortcutRecorder &recorder() { return m_recorder; }

    void appear();
    void disappear();

    // Whether Ctrl+Enter or Shift+Enter sends (else Enter), and its text.
    bool sendUsesCommand() const { return m_sendUsesCommand; }
    QString sendText() const { return sendText(m_sendUsesCommand); }
    static QString sendText(bool useCommand);
    // A choice in the send-key list: stored, sent to the chat inputs and logged, also when unchanged.
    void chooseSendKey(bool useCommand);
    // "Restore default shortcuts": any recording ends, the defaults are stored; nothing is logged.
    void restoreDefaults();

Q_SIGNALS:
    void changed();

private:
    GlobalStatus &m_status;
    SettingsStore &m_standard;
    ShortcutRecorder m_recorder;
    bool m_sendUsesCommand = false;
};
