#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(EditorCommand)

class tst_AICustomTextField : public QObject
{
    Q_OBJECT
private:
    struct Fixture
    {
        AICustomTextFieldStateData state;
        AICustomTextField view{&state};
        Fixture()
        {
            state.returnKeyboardShortcuts =
                QList<KeyCombo>{KeyCombo::fromQt(QKeyCombination(Qt::Key_Return))};
            view.refresh();
            view.show();
            view.field()->setFocus();
        }
    };

private Q_SLOTS:
    // Plain Return is reported and consumed; every command is reported first.
    void returnAndCommands()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QList<EditorCommand> commands;
        QList<QString> events;
        connect(&f.state, &AICustomTextFieldStateData::commandSelectorSubject, this,
                [&](EditorCommand command) {
                    commands.append(command), events.append(QStringLiteral("command"));
                });
        connect(&f.state, &AICustomTextFieldStateData::returnKeySubject, this,
                [&](AICustomTextFieldStateData *state) {
                    QCOMPARE(state, &f.state);
                    events.append(QStringLiteral("return"));
                });
        QSignalSpy returnPressed(f.view.field(), &QLineEdit::returnPressed);
        QTest::keyClicks(f.view.field(), QStringLiteral("ab"));
        QTest::keyClick(f.view.field(), Qt::Key_Return);
        QCOMPARE(events, (QStringList{"command", "return"}));
        QCOMPARE(returnPressed.size(), 0);
        QTest::keyClick(f.view.field(), Qt::Key_Up);
        QTest::keyClick(f.view.field(), Qt::Key_Escape);
        QCOMPARE(commands, (QList<EditorCommand>{EditorCommand::insertNewline, EditorCommand::moveUp,
                                                 EditorCommand::cancelOperation}));

        // While an input method composes, Return is left to it.
        QInputMethodEvent composing(QStringLiteral("ka"), {});
        QCoreApplication::sendEvent(f.view.field(), &composing);
        QTest::keyClick(f.view.field(), Qt::Key_Return);
        QCOMPARE(events.count(QStringLiteral("return")), 1);
        QCOMPARE(commands.size(), 4);

        // Without plain Return in the list the field handles Return itself.
        QInputMethodEvent commit;
        commit.setCommitString(QString());
        QCoreApplication::sendEvent(f.view.field(), &commit);
        f.state.returnKeyboardShortcuts =
            QList<KeyCombo>{KeyCombo::fromQt(QKeyCombination(Qt::ShiftModifier, Qt::Key_Return))};
        const auto pressed = returnPressed.size();
        QTest::keyClick(f.view.field(), Qt::Key_Return);
        QCOMPARE(events.count(QStringLiteral("return")), 1);
        QCOMPARE(returnPressed.size(), pressed + 1);
    }

    // A paste is cut at the limit; the cut text is sent, reaches the binding and the count.
    void pasteIsCut()
    {
        Fixture f;
        f.state.maxCharacters = 5;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy inputs(&f.state, &AICustomTextFieldStateData::realTimeInputSubject);
        QApplication::clipboard()->setText(QString::fromUtf8("abcd👍🏽efgh"));
        QTest::keyClick(f.view.field(), Qt::Key_V, Qt::ControlModifier);
        const QString cut = QString::fromUtf8("abcd👍🏽");
        QCOMPARE(f.view.field()->text(), cut);
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs.first().first().toString(), cut);
        QCOMPARE(f.view.text(), cut);
        QCOMPARE(f.state.inputCount(), 5);
        // The field hands its whole text over once more after the edit.
        QTRY_COMPARE(inputs.size(), 2);
        QCOMPARE(inputs.last().first().toString(), cut);
    }

    void clearSendsOneEmptyText()
    {
        Fixture f;
        QTest::keyClicks(f.view.field(), QStringLiteral("hello"));
        QCOMPARE(f.view.text(), QStringLiteral("hello"));
        QCOMPARE(f.state.inputCount(), 5);
        QTest::qWait(0);
        QSignalSpy inputs(&f.state, &AICustomTextFieldStateData::realTimeInputSubject);
        QSignalSpy bound(&f.view, &AICustomTextField::textChanged);
        f.state.clear();
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs.first().first().toString(), QString());
        QCOMPARE(f.view.field()->text(), QString());
        QCOMPARE(f.view.text(), QString());
        QCOMPARE(bound.size(), 1);
        QCOMPARE(f.state.inputCount(), 0);
        QTest::qWait(0);
        QCOMPARE(inputs.size(), 1);
    }

    // Text written into the binding from outside shows in the field and is sent once.
    void bindingFromOutside()
    {
        Fixture f;
        QSignalSpy inputs(&f.state, &AICustomTextFieldStateData::realTimeInputSubject);
        f.view.setText(QStringLiteral("from the owner"));
        QCOMPARE(f.view.field()->text(), QStringLiteral("from the owner"));
        QCOMPARE(f.state.inputCount(), 14);
        f.view.refresh();
        QCOMPARE(inputs.size(), 1);
    }

    // The field is see-through: the box it sits in shows behind its text, also in a window whose views
    // have style sheets (there the field's own palette gave way to the plain white of an entry).
    void showsItsBoxBehindIt()
    {
        QWidget window;
        window.setStyleSheet(QStringLiteral("#box { background: rgb(200, 40, 40); }"));
        auto *box = new QWidget(&window);
        box->setObjectName(QStringLiteral("box"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setGeometry(0, 0, 300, 40);
        AICustomTextFieldStateData state;
        auto *view = new AICustomTextField(&state, box);
        view->setGeometry(10, 5, 280, 30);
        window.resize(300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.pixelColor(QPoint(250, 20) * shot.devicePixelRatio()), QColor(200, 40, 40));
    }
};

QTEST_MAIN(tst_AICustomTextField)
#include "tst_AICustomTextField.moc"
