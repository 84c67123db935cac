/*
 * Checks the chat input's keyboard rules as plain functions, without any window. Two functions
 * list the key combinations for a given state of the suggestion list, the draft and the send
 * setting, and actionFor() then decides what a single handed key does. The rows are written in
 * Qt's key type and converted to KeyCombo just before each call, so the comparison is made in the
 * program's own type.
 */
#include "Models/Chat/ChatInputKeys.h"

#include <QTest>

using Combos = QList<QKeyCombination>;

namespace {
// Keeps the order, and the lists are compared with ==, so a row must name its keys in the order
// the program returns them: {Return, Delete} would fail where {Delete, Return} is returned.
QList<KeyCombo> combos(const Combos &keys)
{
    QList<KeyCombo> result;
    for (const QKeyCombination key : keys)
        result.append(KeyCombo::fromQt(key));
    return result;
}

const QKeyCombination kReturn(Qt::Key_Return);
// This is Backspace, the key a Mac labels Delete; Qt::Key_Delete, the forward one, appears in no
// row.
const QKeyCombination kDelete(Qt::Key_Backspace);
// Command, Shift, Control, Option with Return (Command is Qt's Control, Control is Qt's Meta).
const Combos kModifiedReturns{
    QKeyCombination(Qt::ControlModifier, Qt::Key_Return), QKeyCombination(Qt::ShiftModifier, Qt::Key_Return),
    QKeyCombination(Qt::MetaModifier, Qt::Key_Return), QKeyCombination(Qt::AltModifier, Qt::Key_Return)};
} // namespace

// Which keys the chat input's editor hands to the input and which break the line, and what a handed key does.
class tst_ChatInputKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyLists_data()
    {
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("draftEmpty");
        QTest::addColumn<bool>("sendWithModifier");
        QTest::addColumn<Combos>("handed");
        QTest::addColumn<Combos>("newline");

        const Combos arrows{kReturn,
                            QKeyCombination(Qt::Key_Up),
                            QKeyCombination(Qt::Key_Down),
                            QKeyCombination(Qt::Key_Left),
                            QKeyCombination(Qt::Key_Right),
                            QKeyCombination(Qt::Key_Escape)};
        QTest::newRow("a list is shown") << true << false << false << arrows << kModifiedReturns;
        // Differs from the row above in both the draft and the setting, yet expects the same
        // lists: a shown list overrides them.
        QTest::newRow("a list is shown, setting on") << true << true << true << arrows << kModifiedReturns;
        QTest::newRow("draft empty, setting off")
            << false << true << false << Combos{kDelete, kReturn} << kModifiedReturns;
        // Return is handed over first, so it never breaks the line here.
        QTest::newRow("draft empty, setting on")
            << false << true << true << Combos{kDelete, kReturn} << Combos{kReturn};
        QTest::newRow("text, setting off") << false << false << false << Combos{kReturn} << kModifiedReturns;
        // With text in the draft the setting swaps the two lists: the modified Returns are handed
        // over and plain Return breaks the line.
        QTest::newRow("text, setting on") << false << false << true << kModifiedReturns << Combos{kReturn};
    }
    void keyLists()
    {
        QFETCH(bool, listShown);
        QFETCH(bool, draftEmpty);
        QFETCH(bool, sendWithModifier);
        QFETCH(Combos, handed);
        QFETCH(Combos, newline);
        QVERIFY(ChatInputKeys::returnShortcuts(listShown, draftEmpty, sendWithModifier) == combos(handed));
        // Takes no draft state, so rows that differ only in the draft must expect the same newline
        // keys.
        QVERIFY(ChatInputKeys::newlineShortcuts(listShown, sendWithModifier) == combos(newline));
    }

    void handedKeys_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("hasPrompt");
        QTest::addColumn<bool>("editorEmpty");
        QTest::addColumn<bool>("sendRefused");
        QTest::addColumn<int>("action");

        using A = ChatInputKeys::Action;
        // Needs both a prompt and an empty editor; the next two rows take away one of them each
        // and expect nothing to happen.
        QTest::newRow("Delete drops the prompt of an empty input")
            << kDelete << true << true << false << int(A::removePrompt);
        QTest::newRow("Delete never sends") << kDelete << false << true << false << int(A::none);
        QTest::newRow("Delete with text keeps the prompt")
            << kDelete << true << false << false << int(A::none);
        QTest::newRow("Return sends") << kReturn << false << false << false << int(A::send);
        QTest::newRow("Return refused") << kReturn << true << true << true << int(A::none);
        QTest::newRow("Command+Return sends")
            << kModifiedReturns[0] << false << false << false << int(A::send);
        // Sending is refused in this row, yet the list still closes: a refusal holds back only the
        // send.
        QTest::newRow("Esc closes the list")
            << QKeyCombination(Qt::Key_Escape) << false << false << true << int(A::closeList);
        // actionFor() gives an arrow the same answer as Return, so whoever acts on send must
        // expect keys other than Return.
        QTest::newRow("an arrow goes the send road")
            << QKeyCombination(Qt::Key_Down) << false << false << false << int(A::send);
    }
    void handedKeys()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, hasPrompt);
        QFETCH(bool, editorEmpty);
        QFETCH(bool, sendRefused);
        QFETCH(int, action);
        QCOMPARE(int(ChatInputKeys::actionFor(KeyCombo::fromQt(key), hasPrompt, editorEmpty, sendRefused)),
                 action);
    }
};

// Creates only a QCoreApplication, so the test runs without a display; a case that needs a widget
// cannot go here.
QTEST_GUILESS_MAIN(tst_ChatInputKeys)
#include "tst_ChatInputKeys.moc"
