/*
 * Drives the language list from two sides: keys sent to LanguageCodesViewModel, and pointer events
 * sent to a shown LanguageCodesView. Both are built on a LanguageListState, which carries the
 * host's keys in, holds whether the list takes keys, and carries the chosen language out. The
 * tests read the highlight from the model's select() and the choice from a subscription to
 * completeLanguageSelection. The state is declared first in each test, so it outlives the model or
 * view that refers to it.
 */
#include "Views/QuickAsk/LanguageCodeView.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
using Code = LanguageCode::Code;

// One key for the list: a Qt key with modifiers, as a host hands it over.
LanguageListState::KeyInput input(QKeyCombination key)
{
    return {KeyCombo::fromQt(key), QVariant()};
}

// A raw value, or "none".
QString raw(const std::optional<LanguageCode> &code)
{
    // Text rather than an optional, so the data table can write "none" for an expected empty
    // highlight or choice and a failed comparison prints both sides.
    return code ? code->rawValue() : QStringLiteral("none");
}

// Sends the move straight to the widget, so the test does not depend on where the real cursor is.
// No button is held, which makes it a hover and not a drag.
void moveOver(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
} // namespace

class tst_LanguageCodesView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application takes ownership of the style.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // Keys from the host through the shared state, from the list just shown (the stored language
    // highlighted) or after the pointer left it (nothing highlighted).
    void keys_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("highlightStored");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("active");
        using K = QList<QKeyCombination>;
        const QKeyCombination down(Qt::Key_Down), up(Qt::Key_Up), ret(Qt::Key_Return), left(Qt::Key_Left);
        // From "fr" the first Down goes to "ja" and the second to "de", which Return then chooses.
        QTest::newRow("down, down, return") << "fr" << true << K{down, down, ret} << "de"
                                            << "de" << false;
        // "vi" is the last row: the first Down wraps to "auto", the second reaches "en".
        QTest::newRow("down wraps past the end") << "vi" << true << K{down, down, ret} << "en"
                                                 << "en" << false;
        // With no highlight, Down and Up both land on "auto", the first row, and not beside the
        // stored "fr".
        QTest::newRow("down with nothing highlighted") << "fr" << false << K{down} << "auto"
                                                       << "none" << true;
        QTest::newRow("up with nothing highlighted") << "fr" << false << K{up} << "auto"
                                                     << "none" << true;
        QTest::newRow("up on the first row") << "auto" << true << K{up} << "vi"
                                             << "none" << true;
        // Nothing is highlighted, so Return has nothing to choose, and the list keeps taking keys.
        QTest::newRow("return with nothing highlighted") << "fr" << false << K{ret} << "none"
                                                         << "none" << true;
        QTest::newRow("right changes nothing") << "fr" << true << K{QKeyCombination(Qt::Key_Right)} << "fr"
                                               << "none" << true;
        // Left ends the taking of keys, so the Down and Return after it are dropped: the highlight
        // stays on "fr" and nothing is chosen.
        QTest::newRow("left stops the keys") << "fr" << true << K{left, down, ret} << "fr"
                                             << "none" << false;
        QTest::newRow("a modifier is ignored")
            << "fr" << true << K{QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)} << "fr"
            << "none" << true;
    }
    void keys()
    {
        QFETCH(QString, stored);
        QFETCH(bool, highlightStored);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, highlighted);
        QFETCH(QString, chosen);
        QFETCH(bool, active);
        LanguageListState state;
        // The optional is dereferenced unchecked, so each "stored" value in the table must be a
        // raw value LanguageCode knows.
        LanguageCodesViewModel model(state, *LanguageCode::fromRawValue(stored), LanguageCode::allCases());
        std::optional<LanguageCode> picked;
        bool activeWhenPicked = false;
        // The flag is read inside the callback because its value after the loop could not tell
        // whether it was cleared before or after the report.
        state.completeLanguageSelection.subscribe(&model, [&](const LanguageCode &code) {
            picked = code;
            activeWhenPicked = state.isActivationLanguages();
        });
        model.shown();
        if (!highlightStored)
            model.pointerLeftList();
        // Activation without a highlight brings the stored language back a little later. No event
        // loop runs between here and the checks, so that cannot disturb the rows that start with
        // nothing highlighted.
        state.setIsActivationLanguages(true);
        for (const QKeyCombination key : keys)
            state.inputKeyboardShortcutSubject.send(input(key));
        QCOMPARE(raw(model.select()), highlighted);
        QCOMPARE(raw(picked), chosen);
        QCOMPARE(state.isActivationLanguages(), active);
        // The list stops taking keys before it reports the choice.
        QVERIFY(!activeWhenPicked);
    }

    void keysWhileInactiveAreIgnored()
    {
        LanguageListState state;
        LanguageCodesViewModel model(state, Code::fr, LanguageCode::allCases());
        QList<quint32> handled;
        model.keyboardShortcutSubject.subscribe(&model, [&](quint32 key) { handled.append(key); });
        model.shown();
        // Both ways in are tried while the list is inactive: the shared subject and a direct call
        // to the model.
        state.inputKeyboardShortcutSubject.send(input(QKeyCombination(Qt::Key_Down)));
        model.handleShortcut(QKeyCombination(Qt::Key_Return));
        QCOMPARE(raw(model.select()), QStringLiteral("fr"));
        QVERIFY(handled.isEmpty());
        // Once active, each key is passed on after it was handled.
        state.setIsActivationLanguages(true);
        model.handleShortcut(QKeyCombination(Qt::Key_Down));
        QCOMPARE(raw(model.select()), QStringLiteral("ja"));
        // One entry: the Down and Return sent before activation were not passed on later either.
        QCOMPARE(handled, QList<quint32>{0x7D});
    }

    // Starting to take keys with nothing highlighted highlights the stored language a moment later.
    void activationHighlightsTheStoredLanguage()
    {
        LanguageListState state;
        LanguageCodesViewModel model(state, Code::de, LanguageCode::allCases());
        state.setIsActivationLanguages(true);
        // Still empty right after activation; the retrying comparison below runs the event loop,
        // which lets the delayed highlight arrive.
        QVERIFY(!model.select());
        QTRY_COMPARE(raw(model.select()), QStringLiteral("de"));
    }

    // Shown, the list centres the stored language's row and highlights it; the pointer moves the highlight
    // and makes the list take keys; leaving clears it; a tap chooses.
    void pointerAndRows()
    {
        LanguageListState state;
        LanguageCodesView list(state, Code::vi, LanguageCode::allCases(),
                               LanguageCodesView::standardShortcuts());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(raw(list.model()->select()), QStringLiteral("vi"));
        QWidget *stored = list.row(Code::vi);
        QWidget *viewport = list.scrollArea()->viewport();
        // The last row cannot be centred: the list is scrolled to its end and the row is in view.
        QCOMPARE(list.scrollArea()->verticalScrollBar()->value(),
                 list.scrollArea()->verticalScrollBar()->maximum());
        QVERIFY(viewport->rect().contains(stored->mapTo(viewport, stored->rect().center())));

        QEvent enter(QEvent::Enter);
        // Entering the card is enough to make the list take keys, before any row is hovered.
        QApplication::sendEvent(list.card(), &enter);
        QVERIFY(state.isActivationLanguages());
        moveOver(list.row(Code::th));
        QCOMPARE(raw(list.model()->select()), QStringLiteral("th"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list.card(), &leave);
        QVERIFY(!list.model()->select());

        std::optional<LanguageCode> picked;
        state.completeLanguageSelection.subscribe(&list, [&](const LanguageCode &code) { picked = code; });
        // The highlight was cleared just above, so the choice has to come from the clicked row
        // itself and not from the earlier hover.
        QTest::mouseClick(list.row(Code::th), Qt::LeftButton);
        QCOMPARE(raw(picked), QStringLiteral("th"));
        QVERIFY(!state.isActivationLanguages());
    }

    void aMiddleRowIsCentred()
    {
        LanguageListState state;
        // "lt" has enough rows on both sides to be centred, unlike "vi", where the end of the
        // scroll range gets in the way.
        LanguageCodesView list(state, Code::lt, LanguageCode::allCases(),
                               LanguageCodesView::standardShortcuts());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QWidget *viewport = list.scrollArea()->viewport();
        QWidget *row = list.row(Code::lt);
        const int rowCentre = row->mapTo(viewport, row->rect().center()).y();
        // One pixel of tolerance covers integer rounding: a row 30 pixels high has its centre at
        // 14, and a viewport of 301 is halved to 150.
        QVERIFY2(qAbs(rowCentre - viewport->height() / 2) <= 1, qPrintable(QString::number(rowCentre)));
    }
};

// Widgets need a full QApplication, which this macro creates. The moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_LanguageCodesView)
#include "tst_LanguageCodesView.moc"
