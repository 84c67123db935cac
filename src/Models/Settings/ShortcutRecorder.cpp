/*
 * Turns a stream of key presses and releases into a stored hot key for one of two rows.
 * handleKey() keeps the keys held now and a cache of those held at each release, and schedules a
 * delayed evaluation. evaluateKeys() merges both lists, shows the result and passes it to
 * commitShortcut(), which stores it if valid and ends the recording. The row's state is the gate
 * throughout: keys are taken, shown and stored while it is State::setting.
 */
#include "Models/Settings/ShortcutRecorder.h"

#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"

#include <QSet>

namespace {
// Compares codes, so two keys with the same name but different codes are both tracked as held;
// evaluateKeys() merges them by name later.
bool containsCode(const QList<VirtualKey> &keys, quint32 code)
{
    return std::any_of(keys.cbegin(), keys.cend(), [code](const VirtualKey &key) { return key.code == code; });
}

QString chordText(const QList<VirtualKey> &keys)
{
    return KeyCombo(keys).displayText().value_or(QString());
}
} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalStatus &status, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_scheduler(scheduler)
{}

bool ShortcutRecorder::isRecording() const
{
    // The state must be checked too, because m_firstResponder stays set after a save or a clear.
    return m_firstResponder && state(*m_firstResponder) == State::setting;
}

void ShortcutRecorder::setFlag(Row row, bool recording)
{
    // The property is looked up by its name at run time, so a misspelt name still compiles and the
    // flag is simply not set.
    m_status.setProperty(row == Row::orbel ? "orbelShortcutsIsSetting" : "askShortcutsIsSetting", recording);
}

void ShortcutRecorder::showStored(Row row)
{
    const bool orbel = row == Row::orbel;
    // Nothing stored and an empty combination stored are different cases: the first falls back to
    // the default, the second is a cleared row that waits for a click.
    const KeyCombo stored = m_status.storedShortcutKeys(orbel ? SettingsKeys::orbelShortcutsKey : SettingsKeys::askShortcutsKey)
                                .value_or(orbel ? GlobalStatus::defaultSidebarShortcut()
                                                : GlobalStatus::defaultAskShortcut());
    RowState &state = m_rows[index(row)];
    setFlag(row, false);
    if (stored.isEmpty()) {
        state.text = tr("Click to set a shortcut");
        state.state = State::waitting;
    } else {
        state.text = stored.displayText().value_or(QString());
        state.state = State::normal;
    }
}

void ShortcutRecorder::load()
{
    showStored(Row::orbel);
    showStored(Row::ask);
    Q_EMIT changed();
}

void ShortcutRecorder::startRecording(Row row)
{
    RowState &state = m_rows[index(row)];
    if (state.state == State::setting || state.state == State::seted)
        return;
    setFlag(row, true);
    state.state = State::setting;
    state.text = tr("Type shortcut");
    // Keys pass on once a recording ends, so their releases were not seen: a new recording starts empty.
    m_currentKeys.clear();
    m_currentCacheKeys.clear();
    m_keyDownCount = 0;
    m_keyDownLast.reset();
    m_firstResponder = row;
    // Puts the other row back to its stored display and clears its flag, so at most one row
    // records at a time.
    showStored(row == Row::orbel ? Row::ask : Row::orbel);
    Q_EMIT changed();
}

void ShortcutRecorder::clearShortcut(Row row)
{
    RowState &state = m_rows[index(row)];
    state.text = tr("Click to set a shortcut");
    setFlag(row, false);
    state.state = State::waitting;
    // An empty combination is saved rather than the entry removed; otherwise showStored() would
    // bring the default back on the next load.
    if (row == Row::orbel)
        m_status.saveSidebarShortcut(KeyCombo());
    else
        m_status.saveAskShortcut(KeyCombo());
    Q_EMIT changed();
}

void ShortcutRecorder::cancelRecording()
{
    showStored(Row::ask);
    showStored(Row::orbel);
    // With no first responder, handleKey() lets every key through. Evaluations still pending find
    // the row out of State::setting and store nothing.
    m_firstResponder.reset();
    Q_EMIT changed();
}

void ShortcutRecorder::restored()
{
    // The flags are cleared, the rows show the defaults now stored; the focus stays where it was.
    showStored(Row::ask);
    showStored(Row::orbel);
    Q_EMIT changed();
}

bool ShortcutRecorder::handleKey(KeyKind kind, quint32 code)
{
    const std::optional<VirtualKey> key = VirtualKeyTable::byCode(code);
    if (!key || !m_firstResponder)
        return false;
    // Only a recording takes keys: after a save, clear or cancel they reach the program again.
    if (state(*m_firstResponder) != State::setting)
        return false;
    // Swallowed but not recorded, so this key can't become part of a combination.
    if (code == deleteKeyCode)
        return true;
    bool released = false;
    if (kind == KeyKind::press) {
        // A held key repeats: it is added once.
        if (!m_keyDownLast || *m_keyDownLast != code) {
            // m_keyDownLast stops a plain repeat; this check covers a key that repeats after
            // another one went down, such as A, B, A with both held.
            if (!containsCode(m_currentKeys, code))
                m_currentKeys.append(*key);
        }
        m_keyDownLast = code;
    } else {
        if (m_keyDownLast == code)
            m_keyDownLast.reset();
        released = true;
    }
    if (released) {
        // The whole held set is cached before the released key leaves it. With Ctrl and K down,
        // letting K go caches Ctrl, K and leaves Ctrl held, so a chord released within the delay
        // is still seen complete.
        m_currentCacheKeys.append(m_currentKeys);
        for (qsizetype i = 0; i < m_currentKeys.size(); ++i) {
            if (m_currentKeys.at(i).code == code) {
                m_currentKeys.removeAt(i);
                break;
            }
        }
    }
    m_keyDownCount = int(m_currentKeys.size());
    if (m_keyDownCount == 0) {
        m_keyDownLast.reset();
        m_currentKeys.clear();
    }
    scheduleEvaluation();
    return true;
}

void ShortcutRecorder::applicationDeactivated()
{
    if (m_currentKeys.isEmpty() || !isRecording())
        return;
    // The releases may go to another program, so the held keys move to the cache here. With the
    // count at 0, evaluateKeys() doesn't wait for more keys.
    m_keyDownLast.reset();
    m_currentCacheKeys.append(m_currentKeys);
    m_currentKeys.clear();
    m_keyDownCount = 0;
    scheduleEvaluation();
}

void ShortcutRecorder::scheduleEvaluation()
{
    // Every captured event has its own evaluation; none is merged or cancelled.
    const Row row = *m_firstResponder;
    // The row is captured now, so the evaluation keeps its row even if the first responder changes
    // during the delay. Both callers have checked that m_firstResponder is set.
    m_scheduler.schedule(evaluateDelayMs, this, [this, row] { evaluateKeys(row); });
}

void ShortcutRecorder::evaluateKeys(Row row)
{
    QList<VirtualKey> keys;
    QSet<QByteArray> names;
    // Held keys come before cached ones: Ctrl held with Ctrl, K cached gives Ctrl, K.
    for (const VirtualKey &key : m_currentKeys + m_currentCacheKeys) {
        // Left and right modifiers show alike and count once: the first one pressed is kept.
        if (names.contains(QByteArray(key.name)))
            continue;
        names.insert(QByteArray(key.name));
        keys.append(key);
    }
    // The first three names win and further keys are dropped; isValidShortcut() counts on this
    // limit.
    if (keys.size() > 3)
        keys = keys.mid(0, 3);
    keys.removeIf([](const VirtualKey &key) { return key.code == deleteKeyCode; });
    if (keys.isEmpty())
        return;
    const QString text = chordText(keys);
    RowState &state = m_rows[index(row)];
    if (state.state == State::setting) {
        state.text = text;
        Analytics::log(row == Row::orbel ? GAEvent::setting_orbelbar_hot_key : GAEvent::setting_fastSmartAsk_hot_key,
                       QVariantMap{{QStringLiteral("Key"), text}});
        Q_EMIT changed();
    }
    // One key still held is taken as the start of a chord. Two or more are tried at once, without
    // waiting for a release.
    if (m_keyDownCount != 0 && keys.size() < 2)
        return; // more keys are coming
    commitShortcut(row, keys);
}

void ShortcutRecorder::commitShortcut(Row row, const QList<VirtualKey> &keys)
{
    // Cleared on rejection too, so a lone K that was tapped doesn't join the next attempt. The row
    // goes on recording.
    m_currentCacheKeys.clear();
    if (!isValidShortcut(keys))
        return;
    RowState &state = m_rows[index(row)];
    // One chord causes several evaluations; the first accepted one sets State::normal and the
    // later ones stop here.
    if (state.state != State::setting)
        return;
    if (row == Row::orbel)
        m_status.saveSidebarShortcut(KeyCombo(keys));
    else
        m_status.saveAskShortcut(KeyCombo(keys));
    // The flag drops after the save, so the hot key stays quiet until the new combination is
    // stored.
    setFlag(row, false);
    state.state = State::normal;
    Q_EMIT changed();
}

bool ShortcutRecorder::isValidShortcut(const QList<VirtualKey> &keys)
{
    QList<quint32> distinct;
    int modifiers = 0;
    for (const VirtualKey &key : keys) {
        if (distinct.contains(key.code))
            continue;
        distinct.append(key.code);
        if (key.modifier != VirtualKey::Modifier::None)
            ++modifiers;
    }
    const int n = int(distinct.size());
    const int plain = n - modifiers;
    // Ctrl+K (n 2, one modifier) and Ctrl+Shift+K (n 3, two modifiers) pass. Ctrl+Shift has no
    // plain key and fails here; Ctrl+K+J has three keys with one modifier and fails below.
    if (n < 2 || plain == 0 || modifiers == 0)
        return false;
    return !(n == 3 && modifiers == 1);
}
