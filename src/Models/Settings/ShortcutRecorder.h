#pragma once

#include "Foundation/Keys/VirtualKeyTable.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class DelayScheduler;
class GlobalStatus;

// The recorder behind the Shortcuts page's two hot-key rows (the side bar's and quick ask's). It is fed the
// program's own key events as (kind, virtual key code) while the page is on screen; 0.3 s after every
// captured event it looks at the keys held and let go, shows them, and stores an accepted combination (one
// or two modifiers with one other key) through GlobalStatus, whose change subjects make the hot keys'
// owners register again. While a row records, its hot key stays quiet (GlobalStatus's flag). Keys are
// swallowed only while a row records. Main thread only.
class ShortcutRecorder : public QObject
{
    Q_OBJECT
public:
    enum class Row { orbel, ask };
    enum class State { normal, waitting, setting, seted };
    enum class KeyKind { press, release };
    static constexpr int evaluateDelayMs = 300;
    static constexpr quint32 deleteKeyCode = 0x33;

    ShortcutRecorder(GlobalStatus &status, DelayScheduler &scheduler, QObject *parent = nullptr);

    State state(Row row) const { return m_rows[index(row)].state; }
    QString text(Row row) const { return m_rows[index(row)].text; }
    std::optional<Row> firstResponder() const { return m_firstResponder; }
    bool isRecording() const;

    // The page came on screen: each row shows its stored combination ("Click to set a shortcut" when an
    // empty one is stored).
    void load();
    void startRecording(Row row);
    void clearShortcut(Row row);
    // Both rows back to their stored display, and no row holds the keyboard.
    void cancelRecording();
    // The defaults restored: both rows end recording and show what is stored now.
    void restored();

    // One key event of the program; true when it is swallowed.
    bool handleKey(KeyKind kind, quint32 code);
    // The program stopped being the active one during a recording: keys still held are taken as let go.
    void applicationDeactivated();

    // An accepted combination: one modifier and one other key, or two modifiers and one other key.
    static bool isValidShortcut(const QList<VirtualKey> &keys);

Q_SIGNALS:
    void changed();

private:
    struct RowState
    {
        State state = State::normal;
        QString text;
    };
    static int index(Row row) { return row == Row::orbel ? 0 : 1; }
    void showStored(Row row);
    void setFlag(Row row, bool recording);
    void scheduleEvaluation();
    void evaluateKeys(Row row);
    void commitShortcut(Row row, const QList<VirtualKey> &keys);

    GlobalStatus &m_status;
    DelayScheduler &m_scheduler;
    RowState m_rows[2];
    std::optional<Row> m_firstResponder;
    QList<VirtualKey> m_currentKeys;
    QList<VirtualKey> m_currentCacheKeys;
    int m_keyDownCount = 0;
    std::optional<quint32> m_keyDownLast;
};
