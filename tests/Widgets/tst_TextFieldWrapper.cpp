/*
 * Tests TextFieldWrapper by typing into its inner field() and reading back the filtered text() and
 * the signals for text, commit and editing. The textFieldChanged binding works both ways: setting
 * it moves the focus, and focus changes update it. Each test builds a Form for one field type and
 * waits for its window to become active, since focus depends on that.
 */
#include "Widgets/TextInput/MacCaptureTextField.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class tst_TextFieldWrapper : public QObject
{
    Q_OBJECT
private:
    // A window with the wrapper and a second line edit, which gives the focus somewhere else to
    // go. The window is declared first because both widgets take it as parent; it deletes them.
    struct Form
    {
        QWidget window;
        QLineEdit *other = new QLineEdit(&window);
        TextFieldWrapper *field;
        explicit Form(TextFieldType type)
            : field(new TextFieldWrapper(type, &window))
        {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(other);
            layout->addWidget(field);
            window.show();
            // This only asks for activation, so the tests still wait for it.
            window.activateWindow();
        }
    };

private Q_SLOTS:
    // A verification digit keeps its first digit, and commits it after every change.
    void digitKeepsFirst()
    {
        Form form(TextFieldType::phoneCode);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.field->setTextFieldChanged(true);
        QTRY_VERIFY(form.field->field()->hasFocus());
        QSignalSpy commits(form.field, &TextFieldWrapper::onCommit);
        QTest::keyClick(form.field->field(), Qt::Key_1);
        QTest::keyClick(form.field->field(), Qt::Key_2);
        QCOMPARE(form.field->text(), QStringLiteral("1"));
        QCOMPARE(form.field->field()->text(), QStringLiteral("1"));
        // The second key is refused, since "12" would be two digits, yet it commits again: two
        // commits, both "1".
        QCOMPARE(commits.size(), 2);
        QCOMPARE(commits.at(0).first().toString(), QStringLiteral("1"));
        QCOMPARE(commits.at(1).first().toString(), QStringLiteral("1"));

        // Delete empties the digit and commits "" on the next turn of the event loop.
        commits.clear();
        // Backspace removes what is before the cursor, so the cursor has to stand after the digit.
        form.field->field()->setCursorPosition(1);
        QTest::keyClick(form.field->field(), Qt::Key_Backspace);
        // One Backspace leads to two commits, and the wait lets the event loop deliver the later
        // one, which must be empty.
        QTRY_COMPARE(commits.size(), 2);
        QCOMPARE(commits.last().first().toString(), QString());
        QCOMPARE(form.field->text(), QString());
    }

    // A letter in a phone number is refused, and the field shows the number again at once.
    void phoneRefusesLetters()
    {
        Form form(TextFieldType::phone);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(form.field->field()->placeholderText(), QStringLiteral("Enter phone number"));
        form.field->field()->setFocus();
        QSignalSpy bound(form.field, &TextFieldWrapper::textChanged);
        QTest::keyClicks(form.field->field(), QStringLiteral("138"));
        QCOMPARE(form.field->text(), QStringLiteral("138"));
        // With the cursor inside the number, restoring the text by a plain setText would show up,
        // because that puts the cursor at the end, at 3 instead of 1.
        form.field->field()->setCursorPosition(1);
        QTest::keyClick(form.field->field(), Qt::Key_A);
        QCOMPARE(form.field->text(), QStringLiteral("138"));
        QCOMPARE(form.field->field()->text(), QStringLiteral("138"));
        QCOMPARE(form.field->field()->cursorPosition(), 1);
        // One change for each of the three digits; the refused letter adds none.
        QCOMPARE(bound.size(), 3);
        form.field->field()->selectAll();
        QTest::keyClick(form.field->field(), Qt::Key_Backspace);
        QCOMPARE(form.field->text(), QString());
    }

    // The focus binding moves the focus once; the field's own focus changes write it back, and leaving
    // a field that is not a digit commits its text.
    void focusBinding()
    {
        Form form(TextFieldType::imageCode);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(form.field->field()->placeholderText(), QStringLiteral("Robot verification"));
        QSignalSpy editing(form.field, &TextFieldWrapper::onEditingChanged);
        QSignalSpy commits(form.field, &TextFieldWrapper::onCommit);
        // The focus is parked elsewhere first, so that it is the binding that brings it to the
        // field.
        form.other->setFocus();
        QTRY_VERIFY(form.other->hasFocus());
        form.field->setTextFieldChanged(true);
        QTRY_VERIFY(form.field->field()->hasFocus());
        QTest::keyClicks(form.field->field(), QStringLiteral("x7"));
        // Editing is announced once on gaining the focus, not for each key.
        QCOMPARE(editing.size(), 1);
        QCOMPARE(editing.first().first().toBool(), true);
        QCOMPARE(form.field->text(), QStringLiteral("x7"));

        form.other->setFocus();
        QTRY_VERIFY(!form.field->textFieldChanged());
        // Typing "x7" committed nothing by itself, unlike a digit field; the one commit comes from
        // leaving.
        QCOMPARE(commits.size(), 1);
        QCOMPARE(commits.first().first().toString(), QStringLiteral("x7"));
        // Writing the binding back must not pull the focus into the field again.
        QVERIFY(form.other->hasFocus());

        // Clicking into the field sets the binding.
        QTest::mouseClick(form.field->field(), Qt::LeftButton);
        QTRY_VERIFY(form.field->textFieldChanged());
        // Clearing the binding takes the focus away from the field, the reverse of setting it.
        form.field->setTextFieldChanged(false);
        QTRY_VERIFY(!form.field->field()->hasFocus());
    }
};

QTEST_MAIN(tst_TextFieldWrapper)
#include "tst_TextFieldWrapper.moc"
