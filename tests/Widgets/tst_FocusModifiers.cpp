/*
 * Moves real keyboard focus between line edits and checks what the focus modifiers do with it. A
 * modifier writes its input's value into a CurrentFocus, if it was given one, and logs an
 * analytics event when focus arrives. FocusSimpleModifier instead takes the focus when its widget
 * appears and reports each change to a callback. Focus needs an active window, so init() waits for
 * one before each test.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Widgets/Modifiers/CurrentFocus.h"
#include "Widgets/Modifiers/FocusModifier.h"
#include "Widgets/Modifiers/FocusSimpleModifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The "Search_focus" events logged while it lives.
struct FocusEvents
{
    FocusEvents()
    {
        // An event logged with no parameters at all is recorded as {none: true}, so that it cannot
        // be mistaken for one with an empty map.
        id = AnalyticsSink::instance().addObserver([this](const QString &name, const auto &parameters) {
            if (name == QLatin1String("Search_focus"))
                logged.append(parameters.value_or(QVariantMap{{QStringLiteral("none"), true}}));
        });
    }
    // The observer holds a pointer to this object and must not outlive it.
    ~FocusEvents() { AnalyticsSink::instance().removeObserver(id); }
    int id;
    QList<QVariantMap> logged;
};
} // namespace

class tst_FocusModifiers : public QObject
{
    Q_OBJECT
    QWidget *m_window = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;

    void focus(QWidget *input)
    {
        // Setting focus on an input that already has it sends no focus event, so callers must
        // start with the focus elsewhere.
        input->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(input->hasFocus());
    }

private Q_SLOTS:
    void init()
    {
        m_window = new QWidget;
        auto *layout = new QVBoxLayout(m_window);
        m_first = new QLineEdit;
        m_second = new QLineEdit;
        layout->addWidget(m_first);
        layout->addWidget(m_second);
        m_window->show();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanup() { delete m_window; }

    void valuesFromText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::newRow("none") << "none" << true;
        QTest::newRow("searchBox") << "searchBox" << true;
        // Raw values are matched exactly, letter case included; unknown text gives no value
        // instead of a default.
        QTest::newRow("letter case differs") << "SearchBox" << false;
        QTest::newRow("empty") << "" << false;
    }

    void valuesFromText()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        const auto value = SearchFocus::fromRawValue(raw);
        QCOMPARE(value.has_value(), known);
        if (known)
            QCOMPARE(SearchFocus::rawValue(*value), raw);
    }

    void focusMovingBetweenInputsWritesNoneThenTheNewValue()
    {
        CurrentFocus current;
        FocusModifier::searchFocus(m_first, SearchFocusValue::normalInput, &current);
        FocusModifier::searchFocus(m_second, SearchFocusValue::searchBox, &current);
        // Activating the window may already have focused the first input, before its modifier was
        // attached. Dropping the focus makes the next line produce a real change.
        m_first->clearFocus();
        focus(m_first);
        QCOMPARE(current.value(), SearchFocusValue::normalInput);

        // Listening starts only now, so the list holds just the move: m_first losing focus writes
        // none, then m_second gaining it writes searchBox. Only the gain is logged, hence one
        // event.
        QList<std::optional<SearchFocusValue>> writes;
        connect(&current, &CurrentFocus::valueChanged, this, [&] { writes.append(current.value()); });
        FocusEvents events;
        focus(m_second);
        const QList<std::optional<SearchFocusValue>> expected{SearchFocusValue::none, SearchFocusValue::searchBox};
        QCOMPARE(writes, expected);
        const QVariantMap fromSearchBox{{QStringLiteral("from"), QStringLiteral("searchBox")}};
        QCOMPARE(events.logged, QList<QVariantMap>{fromSearchBox});
        // Nothing flows back to the keyboard.
        current.setValue(SearchFocusValue::normalInput);
        QVERIFY(m_second->hasFocus());
    }

    void withoutOwnerTheEventIsStillLogged()
    {
        FocusModifier::searchFocus(m_second, SearchFocusValue::historySearchBox);
        FocusEvents events;
        focus(m_second);
        QCOMPARE(events.logged.size(), 1);
        // Without a CurrentFocus the value has nowhere to go, and the shared constant must still
        // read none.
        QCOMPARE(CurrentFocus::constantNone().value(), SearchFocusValue::none);
    }

    void aModifierWithoutValueLogsWithoutFrom()
    {
        CurrentFocus current;
        FocusModifier::searchFocus(m_second, std::nullopt, &current);
        FocusEvents events;
        focus(m_second);
        // One event whose parameters are present but empty. The owner keeps its unset value as
        // well, which is not the same as SearchFocusValue::none.
        QCOMPARE(events.logged, QList<QVariantMap>{QVariantMap{}});
        QCOMPARE(current.value(), std::nullopt);
    }

    void focusOnAppearTakesTheKeyboardAndReportsEachChange()
    {
        auto *late = new QLineEdit(m_window);
        late->hide();
        QList<bool> changes;
        // Attached while the input is hidden, so that the focus is taken by the show() that
        // follows.
        FocusSimpleModifier::focusOnAppear(late, [&](bool focused) { changes.append(focused); });
        late->show();
        QTRY_VERIFY(late->hasFocus());
        focus(m_first);
        QCOMPARE(changes, (QList<bool>{true, false}));
        // The focus is on m_first by now, so hiding reports nothing; showing again takes the focus
        // back and adds the third entry.
        late->hide();
        late->show();
        QTRY_VERIFY(late->hasFocus());
        QCOMPARE(changes, (QList<bool>{true, false, true}));
        // Deleted while the list its callback writes to is still in scope.
        delete late;
    }
};

QTEST_MAIN(tst_FocusModifiers)
#include "tst_FocusModifiers.moc"
