/*
 * Checks how a key press is matched against two shortcut lists, one for Return and one for a new
 * line, and how presses map to editor commands. Both paths meet in a key value made by keyOf: it
 * takes either a key with modifiers or an editor command, and the result is then compared with
 * configured combinations. Both overloads return an optional, so the tests verify it before using
 * it. The shortcuts themselves are optional too, and a missing list has to behave like one without
 * matches.
 */
#include "Foundation/Text/KeyShortcutMatcher.h"

#include <QTest>

using namespace KeyShortcutMatcher;
using Combos = QList<QKeyCombination>;
using OptionalCommand = std::optional<EditorCommand>;
// Needed for the command column, where an empty optional means that the press stands for no
// command.
Q_DECLARE_METATYPE(OptionalCommand)

namespace {
// Builds the optional list the matcher takes from Qt combinations. An empty input gives a list
// that is present but has no entries, which is not the same as std::nullopt.
Shortcuts shortcuts(const Combos &combos)
{
    QList<KeyCombo> list;
    for (QKeyCombination combination : combos)
        list.append(KeyCombo::fromQt(combination));
    return list;
}

const QKeyCombination kReturn(Qt::Key_Return);
// On macOS Qt swaps the two: ControlModifier is the Command key and MetaModifier the Control key.
// The constants are named after the Mac keys.
const QKeyCombination kCommandReturn(Qt::ControlModifier, Qt::Key_Return);
const QKeyCombination kShiftReturn(Qt::ShiftModifier, Qt::Key_Return);
const QKeyCombination kOptionReturn(Qt::AltModifier, Qt::Key_Return);
const QKeyCombination kControlReturn(Qt::MetaModifier, Qt::Key_Return);
} // namespace

class tst_KeyShortcutMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void match_data()
    {
        QTest::addColumn<Combos>("returnList");
        QTest::addColumn<Combos>("newlineList");
        QTest::addColumn<QKeyCombination>("pressed");
        QTest::addColumn<int>("list");
        QTest::addColumn<QKeyCombination>("combo");
        const Combos four{kCommandReturn, kShiftReturn, kOptionReturn, kControlReturn};
        // The enum goes into the rows as int, which QtTest can store and print without further
        // registration.
        const auto none = int(List::None), ret = int(List::Return), newline = int(List::Newline);
        QTest::newRow("plain Return sends") << Combos{kReturn} << four << kReturn << ret << kReturn;
        QTest::newRow("option-Return breaks the line")
            << Combos{kReturn} << four << kOptionReturn << newline << kOptionReturn;
        QTest::newRow("swapped lists") << four << Combos{kReturn} << kControlReturn << ret << kControlReturn;
        // The Return list is looked at first, so a combination found in both sends and never
        // breaks the line.
        QTest::newRow("in both lists: return wins")
            << Combos{kShiftReturn} << Combos{kShiftReturn} << kShiftReturn << ret << kShiftReturn;
        // A plain Return entry doesn't cover Command-Return: modifiers have to be equal, not
        // merely include the configured ones.
        QTest::newRow("exact modifiers")
            << Combos{kReturn} << Combos{} << kCommandReturn << none << QKeyCombination();
        // The reverse case: Command-Shift-Return holds all of Command-Return plus Shift, and still
        // doesn't match.
        QTest::newRow("extra modifier")
            << Combos{kCommandReturn} << Combos{}
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Return) << none
            << QKeyCombination();
        // Qt marks keys of the numeric pad with an extra modifier. It must be dropped before
        // comparing, or the pad's key would fail the exact match.
        QTest::newRow("keypad flag ignored")
            << Combos{kReturn} << Combos{} << QKeyCombination(Qt::KeypadModifier, Qt::Key_Return) << ret
            << kReturn;
        // The search goes past Shift-Return, which doesn't fit, and reports the entry that did
        // match.
        QTest::newRow("first of the list")
            << Combos{kShiftReturn, kReturn} << Combos{} << kReturn << ret << kReturn;
        QTest::newRow("no lists") << Combos{} << Combos{} << kReturn << none << QKeyCombination();
    }
    void match()
    {
        QFETCH(Combos, returnList);
        QFETCH(Combos, newlineList);
        QFETCH(QKeyCombination, pressed);
        QFETCH(int, list);
        QFETCH(QKeyCombination, combo);
        const auto key = keyOf(pressed.key(), pressed.keyboardModifiers());
        QVERIFY(key);
        const Match result = KeyShortcutMatcher::match(shortcuts(returnList), shortcuts(newlineList), *key);
        QCOMPARE(int(result.list), list);
        // Without a match the combination has no meaning, so the placeholder in those rows is not
        // compared.
        if (result.list != List::None)
            QCOMPARE(result.combo, KeyCombo::fromQt(combo));
        // A missing list matches nothing.
        QCOMPARE(int(KeyShortcutMatcher::match(std::nullopt, std::nullopt, *key).list), int(List::None));
    }

    void hasPlainReturn()
    {
        // Plain Return is second here, so the whole list has to be searched, not just its head.
        QVERIFY(KeyShortcutMatcher::hasPlainReturn(shortcuts({kShiftReturn, kReturn})));
        QVERIFY(!KeyShortcutMatcher::hasPlainReturn(shortcuts({kShiftReturn, kCommandReturn})));
        QVERIFY(!KeyShortcutMatcher::hasPlainReturn(std::nullopt));
    }

    // The editors' command map: each key press stands for a command, and a command counts as a key.
    void commands_data()
    {
        QTest::addColumn<QKeyCombination>("pressed");
        QTest::addColumn<OptionalCommand>("command");
        QTest::addColumn<QKeyCombination>("countsAs");
        QTest::newRow("Return") << kReturn << OptionalCommand(EditorCommand::insertNewline) << kReturn;
        // The pad's key is a different Qt key, Key_Enter, yet it gives the same command and so
        // counts as Return.
        QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)
                                      << OptionalCommand(EditorCommand::insertNewline) << kReturn;
        // Shift is lost on the way: the command is the one for plain Return, so a key derived from
        // the command can't match a Shift-Return shortcut.
        QTest::newRow("shift-Return")
            << kShiftReturn << OptionalCommand(EditorCommand::insertNewline) << kReturn;
        // noop does nothing as an edit, but it still has to be traceable to Command-Return for
        // shortcuts to work.
        QTest::newRow("command-Return")
            << kCommandReturn << OptionalCommand(EditorCommand::noop) << kCommandReturn;
        QTest::newRow("option-Return")
            << kOptionReturn << OptionalCommand(EditorCommand::insertNewlineIgnoringFieldEditor)
            << kOptionReturn;
        QTest::newRow("control-Return")
            << kControlReturn << OptionalCommand(EditorCommand::insertLineBreak) << kControlReturn;
        QTest::newRow("Backspace") << QKeyCombination(Qt::Key_Backspace)
                                   << OptionalCommand(EditorCommand::deleteBackward)
                                   << QKeyCombination(Qt::Key_Backspace);
        QTest::newRow("command-Backspace") << QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace)
                                           << OptionalCommand(EditorCommand::deleteToBeginningOfLine)
                                           << QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace);
        QTest::newRow("Up") << QKeyCombination(Qt::Key_Up) << OptionalCommand(EditorCommand::moveUp)
                            << QKeyCombination(Qt::Key_Up);
        // Escape has a command but no key to count as, which the empty combination expresses. In
        // the rows below, the command itself is missing.
        QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape)
                                << OptionalCommand(EditorCommand::cancelOperation) << QKeyCombination();
        QTest::newRow("shift-Up selects")
            << QKeyCombination(Qt::ShiftModifier, Qt::Key_Up) << OptionalCommand() << QKeyCombination();
        QTest::newRow("a letter") << QKeyCombination(Qt::Key_A) << OptionalCommand() << QKeyCombination();
    }
    void commands()
    {
        QFETCH(QKeyCombination, pressed);
        QFETCH(OptionalCommand, command);
        QFETCH(QKeyCombination, countsAs);
        QCOMPARE(EditorCommands::fromKey(pressed.key(), pressed.keyboardModifiers()), command);
        // The command is dereferenced next, so rows without one end here.
        if (!command)
            return;
        // This overload gets the command alone. Whatever the key press held beyond that is no
        // longer available.
        const auto key = keyOf(*command);
        if (countsAs == QKeyCombination()) {
            QVERIFY(!key);
            return;
        }
        QVERIFY(key);
        // Compared through matches() rather than by value, the way a configured shortcut is
        // tested.
        QVERIFY(matches(KeyCombo::fromQt(countsAs), *key));
    }
};

QTEST_GUILESS_MAIN(tst_KeyShortcutMatcher)
#include "tst_KeyShortcutMatcher.moc"
