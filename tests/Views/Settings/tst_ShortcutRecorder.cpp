/*
 * Plays scripted key presses, releases and pauses into a ShortcutRecorder and checks four results:
 * the row's text, the stored codes, the recording state and the logged event. Each test gets its
 * own settings file, store, status and recorder, built in that order because each is made from the
 * one before. Time moves only when a script or test advances the manual clock, so the 0.3 s wait
 * before a save needs no real waiting. A key list is read back through the same GlobalStatus the
 * recorder writes to. The validity rule is also checked alone, without recorder or clock.
 */
#include "App/GlobalStatus.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "ManualScheduler.h"
#include "Models/Settings/ShortcutRecorder.h"

#include <QTemporaryDir>
#include <QTest>

using Row = ShortcutRecorder::Row;
using State = ShortcutRecorder::State;

namespace {
constexpr quint32 cmd = 0x37, rcmd = 0x36, shift = 0x38, opt = 0x3A, ctrl = 0x3B;
// keyA is 0, so a code of zero is a real key and cannot serve as a mark for "no key".
constexpr quint32 keyP = 0x23, keyA = 0x00, keyB = 0x0B, esc = 0x35, space = 0x31, backspace = 0x33;
// A script step: a press ("+"), a release ("-") or time passing ("~", in ms).
struct Step
{
    // Anything other than '~' and '+' is played as a release.
    char what;
    quint32 value;
};
} // namespace
// Lets a whole script travel through a QVariant, as addColumn and QFETCH need. The macro has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(QList<Step>)

// The recorder fed key events on a stepped clock, storing through a GlobalStatus of its own.
class tst_ShortcutRecorder : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<GlobalStatus> m_status;
    // Held by value and handed to the recorder by reference, so advancing it here fires the
    // recorder's own waits.
    ManualScheduler m_clock;
    std::unique_ptr<ShortcutRecorder> m_recorder;
    // One entry per logged event: the name, a space, then the "Key" parameter, which is empty if
    // the event has none.
    QStringList m_events;
    int m_observer = 0;

    // Steps without a '~' between them happen at the same clock instant. The result of handleKey
    // is dropped here; keysPassUnlessRecording checks it with direct calls.
    void run(const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            if (step.what == '~')
                m_clock.advance(int(step.value));
            else
                m_recorder->handleKey(step.what == '+' ? ShortcutRecorder::KeyKind::press
                                                        : ShortcutRecorder::KeyKind::release,
                                      step.value);
        }
    }
    // Keeps two cases apart: nullopt means nothing was ever stored, while an empty list means the
    // shortcut was cleared. rows() depends on that difference.
    std::optional<QList<quint32>> stored(const QString &key) const
    {
        const std::optional<KeyCombo> combo = m_status->storedShortcutKeys(key);
        return combo ? std::optional(combo->codes()) : std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(); // each test starts from no settings
        m_store = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("standard.conf")));
        m_status = std::make_unique<GlobalStatus>(*m_store);
        // Has to come before the recorder is built on it, so that each test starts with a new
        // scheduler.
        m_clock = ManualScheduler();
        m_recorder = std::make_unique<ShortcutRecorder>(*m_status, m_clock);
        m_recorder->load();
        m_events.clear();
        // The sink is shared by the whole process and the lambda holds this object, so the
        // returned handle must be kept for cleanup() to remove it. Adding it after load() keeps
        // events logged while loading out of m_events.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                m_events.append(name + QLatin1Char(' ') +
                                parameters.value_or(QVariantMap()).value(QStringLiteral("Key")).toString());
            });
    }
    // The observer goes first, so nothing logged during teardown is recorded. The objects then go
    // in reverse order of building. The directory stays until the next init() replaces it, when
    // the store that used it is already gone.
    void cleanup()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        m_recorder.reset();
        m_status.reset();
        m_store.reset();
    }

    // Row 0 is the orbel row, 1 the ask row. Expected codes are in the order of pressing, whereas
    // the text has a fixed order: Ctrl, Alt, Shift, Super, then the plain keys.
    void recording_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<quint32>>("expected"); // empty: nothing stored
        QTest::addColumn<QString>("text");

        QTest::newRow("Super held, then P, stored while held")
            << 0 << QList<Step>{{'+', cmd}, {'~', 50}, {'+', keyP}, {'~', 300}} << QList<quint32>{cmd, keyP}
            << QStringLiteral("Super+P");
        QTest::newRow("P, then Super: stored in that order")
            << 0 << QList<Step>{{'+', keyP}, {'~', 50}, {'+', cmd}, {'~', 300}} << QList<quint32>{keyP, cmd}
            << QStringLiteral("Super+P");
        // P is down only from 50 to 100 ms, yet it counts when the wait ends: a release during the
        // wait must not drop the key from the combination.
        QTest::newRow("Super, P pressed and let go within 0.3 s")
            << 0 << QList<Step>{{'+', cmd}, {'~', 50}, {'+', keyP}, {'~', 50}, {'-', keyP}, {'~', 300}}
            << QList<quint32>{cmd, keyP} << QStringLiteral("Super+P");
        QTest::newRow("Super alone: shown, nothing stored")
            << 0 << QList<Step>{{'+', cmd}, {'~', 100}, {'-', cmd}, {'~', 1000}} << QList<quint32>{}
            << QStringLiteral("Super");
        // P would be the fourth key and is not taken, so it is missing from the text too. What
        // remains has no plain key and is refused however long the wait.
        QTest::newRow("four keys: the first three are modifiers, refused")
            << 0 << QList<Step>{{'+', cmd}, {'+', shift}, {'+', opt}, {'+', keyP}, {'~', 1000}}
            << QList<quint32>{} << QStringLiteral("Alt+Shift+Super");
        // B comes 50 ms after A, before Super+A could be saved. The combination then has two plain
        // keys, which is not valid.
        QTest::newRow("Super, A and B within 0.3 s: refused")
            << 0 << QList<Step>{{'+', cmd}, {'~', 50}, {'+', keyA}, {'~', 50}, {'+', keyB}, {'~', 1000}}
            << QList<quint32>{} << QStringLiteral("Super+A+B");
        QTest::newRow("Super, Shift, A: accepted")
            << 0 << QList<Step>{{'+', cmd}, {'+', shift}, {'+', keyA}, {'~', 300}}
            << QList<quint32>{cmd, shift, keyA} << QStringLiteral("Shift+Super+A");
        QTest::newRow("Super with Esc: accepted")
            << 0 << QList<Step>{{'+', cmd}, {'+', esc}, {'~', 300}} << QList<quint32>{cmd, esc}
            << QStringLiteral("Super+Esc");
        QTest::newRow("Ctrl with Alt and Space for quick ask")
            << 1 << QList<Step>{{'+', ctrl}, {'+', opt}, {'+', space}, {'~', 300}}
            << QList<quint32>{ctrl, opt, space} << QStringLiteral("Ctrl+Alt+Space");
        // The two Super keys have different codes but count as the same modifier. The code that
        // was pressed first, 0x36, is the one stored.
        QTest::newRow("right and left Super with P: one Super, the first pressed")
            << 0 << QList<Step>{{'+', rcmd}, {'+', cmd}, {'+', keyP}, {'~', 300}} << QList<quint32>{rcmd, keyP}
            << QStringLiteral("Super+P");
        QTest::newRow("Backspace is swallowed and never part of it")
            << 0 << QList<Step>{{'+', cmd}, {'+', backspace}, {'+', keyP}, {'~', 300}}
            << QList<quint32>{cmd, keyP} << QStringLiteral("Super+P");
        QTest::newRow("a held key repeating adds nothing")
            << 0 << QList<Step>{{'+', cmd}, {'+', cmd}, {'+', cmd}, {'+', keyA}, {'~', 300}}
            << QList<quint32>{cmd, keyA} << QStringLiteral("Super+A");
    }
    void recording()
    {
        QFETCH(int, row);
        QFETCH(QList<Step>, steps);
        QFETCH(QList<quint32>, expected);
        QFETCH(QString, text);
        const Row which = row == 0 ? Row::orbel : Row::ask;
        const QString key = row == 0 ? SettingsKeys::orbelShortcutsKey : SettingsKeys::askShortcutsKey;
        // property() looks the flag up by name at run time. A misspelled name would read as false,
        // which the check right after startRecording would catch.
        const char *flag = row == 0 ? "orbelShortcutsIsSetting" : "askShortcutsIsSetting";
        m_recorder->startRecording(which);
        QVERIFY(m_status->property(flag).toBool());
        QCOMPARE(m_recorder->text(which), QStringLiteral("Type shortcut"));
        run(steps);
        QCOMPARE(m_recorder->text(which), text);
        // The event carries the displayed text and is expected for refused combinations as well as
        // for stored ones.
        QVERIFY(m_events.contains((row == 0 ? QStringLiteral("setting_orbelbar_hot_key ")
                                            : QStringLiteral("setting_fastSmartAsk_hot_key ")) + text));
        // A refused combination leaves the row recording with its flag up, so the user can go on
        // typing. Nothing is written, not even an empty list.
        if (expected.isEmpty()) {
            QVERIFY(!stored(key));
            QCOMPARE(m_recorder->state(which), State::setting);
            QVERIFY(m_status->property(flag).toBool());
        } else {
            QCOMPARE(stored(key), std::optional(expected));
            QCOMPARE(m_recorder->state(which), State::normal);
            QVERIFY(!m_status->property(flag).toBool());
        }
    }

    // After a save, clear or cancel the keys go on to the program; Backspace is taken only while recording.
    void keysPassUnlessRecording()
    {
        // handleKey returns true when the recorder keeps the key and false when the key should go
        // on to the program.
        QVERIFY(!m_recorder->handleKey(ShortcutRecorder::KeyKind::press, keyP)); // nothing focused
        m_recorder->startRecording(Row::orbel);
        QVERIFY(m_recorder->handleKey(ShortcutRecorder::KeyKind::press, backspace));
        // A code the recorder does not know passes through even while a row records.
        QVERIFY(!m_recorder->handleKey(ShortcutRecorder::KeyKind::press, 0x3F0)); // unmapped
        run({{'+', cmd}, {'+', keyP}, {'~', 300}});
        QCOMPARE(m_recorder->state(Row::orbel), State::normal);
        QVERIFY(m_recorder->firstResponder().has_value()); // the focus stays with the row
        QVERIFY(!m_recorder->handleKey(ShortcutRecorder::KeyKind::release, keyP));
        QVERIFY(!m_recorder->handleKey(ShortcutRecorder::KeyKind::press, backspace));

        // Super is let go unseen; the next recording starts from no keys.
        m_recorder->startRecording(Row::orbel);
        // A alone is refused after 300 ms but stays in the combination, so Shift joins it later
        // and the pair is stored in the order pressed. A Super left over from the first recording
        // would show up in this list.
        run({{'+', keyA}, {'~', 300}, {'+', shift}, {'~', 300}});
        QCOMPARE(stored(SettingsKeys::orbelShortcutsKey), std::optional(QList<quint32>{keyA, shift}));
    }

    void rows()
    {
        int sent = 0;
        QObject receiver;
        m_status->sidebarSortcutsChanged.subscribe(&receiver, [&sent](bool) { ++sent; });
        // Counting starts here, so a call made by subscribing itself would not be counted.
        sent = 0;

        // Starting one row returns the other to its stored display.
        m_recorder->startRecording(Row::orbel);
        m_recorder->startRecording(Row::ask);
        QCOMPARE(m_recorder->state(Row::orbel), State::normal);
        // Nothing has been stored yet, so the row falls back to its default.
        QCOMPARE(m_recorder->text(Row::orbel), QStringLiteral("Ctrl+Alt+P"));
        QVERIFY(!m_status->property("orbelShortcutsIsSetting").toBool());
        QCOMPARE(m_recorder->state(Row::ask), State::setting);
        m_recorder->startRecording(Row::ask); // again: nothing changes
        QCOMPARE(m_recorder->text(Row::ask), QStringLiteral("Type shortcut"));

        // Cancel: both rows show what is stored, the keyboard is free.
        m_recorder->cancelRecording();
        QCOMPARE(m_recorder->text(Row::ask), QStringLiteral("Ctrl+Alt+Space"));
        QVERIFY(!m_recorder->firstResponder());
        QVERIFY(!m_status->property("askShortcutsIsSetting").toBool());

        // Clear stores an empty list and sends; the row then waits for a click.
        m_recorder->clearShortcut(Row::orbel);
        // The stored value is an empty list rather than nullopt. That is what keeps the default
        // Ctrl+Alt+P from coming back when load() reads the settings again below.
        QCOMPARE(stored(SettingsKeys::orbelShortcutsKey), std::optional(QList<quint32>{}));
        QCOMPARE(sent, 1);
        QCOMPARE(m_recorder->state(Row::orbel), State::waitting);
        m_recorder->load();
        QCOMPARE(m_recorder->text(Row::orbel), QStringLiteral("Click to set a shortcut"));
        m_recorder->startRecording(Row::orbel);
        m_recorder->startRecording(Row::ask);
        // Leaving a cleared row returns it to waitting, not to normal, because it has no shortcut
        // to show.
        QCOMPARE(m_recorder->state(Row::orbel), State::waitting);
    }

    // Keys still held when the program turns inactive are taken as let go.
    void deactivationEndsTheHeldKeys()
    {
        m_recorder->startRecording(Row::orbel);
        run({{'+', cmd}, {'+', keyA}});
        m_recorder->applicationDeactivated();
        // Letting the keys go does not cancel the wait: Super+A is still saved once the 300 ms
        // have passed.
        m_clock.advance(300);
        QCOMPARE(stored(SettingsKeys::orbelShortcutsKey), std::optional(QList<quint32>{cmd, keyA}));
    }

    // The valid rows have exactly one plain key together with one or two modifiers; the others
    // break one part of that rule.
    void validity_data()
    {
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one key") << QList<quint32>{keyP} << false;
        QTest::newRow("modifiers only") << QList<quint32>{cmd, shift} << false;
        QTest::newRow("no modifier") << QList<quint32>{keyA, keyB} << false;
        QTest::newRow("one modifier, two keys") << QList<quint32>{cmd, keyA, keyB} << false;
        QTest::newRow("one modifier, one key") << QList<quint32>{cmd, keyA} << true;
        QTest::newRow("two modifiers, one key") << QList<quint32>{cmd, shift, keyA} << true;
        QTest::newRow("a key twice") << QList<quint32>{cmd, cmd} << false;
    }
    void validity()
    {
        QFETCH(QList<quint32>, codes);
        QFETCH(bool, valid);
        QCOMPARE(ShortcutRecorder::isValidShortcut(KeyCombo::fromCodes(codes).keys()), valid);
    }
};

// Runs with a QCoreApplication only, so nothing in these tests may create a widget. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ShortcutRecorder)
#include "tst_ShortcutRecorder.moc"
