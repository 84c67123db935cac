/*
 * Tests a multi-line editor that sends on some Return combinations and breaks the line on others,
 * together with its length limit, placeholder, image drops and automatic focus. makeWindow()
 * builds a controller, a view on top of it and a second field that can take the focus away. Keys,
 * input method events and drops go to the text view; the results are read from the controller's
 * signals, the view's text and the text view's own text, which have to agree. Switching the key
 * monitor and announcing a dropped image both go through the shared NotificationCenter.
 */
#include "Foundation/NotificationCenter.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Images/DroppedImage.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {
const QKeyCombination kReturn(Qt::Key_Return);
// What these tests call Command is Qt's Control modifier, which is why its display text below
// reads Ctrl+Enter.
const QKeyCombination kCommandReturn(Qt::ControlModifier, Qt::Key_Return);
const QKeyCombination kShiftReturn(Qt::ShiftModifier, Qt::Key_Return);

QList<KeyCombo> combos(const QList<QKeyCombination> &keys)
{
    QList<KeyCombo> list;
    for (QKeyCombination key : keys)
        list.append(KeyCombo::fromQt(key));
    return list;
}

// Delivers the whole string in one event, as an input method does, so the length limit sees it as
// a single edit. keyClicks() would enter it one character at a time.
void commitText(QWidget *target, const QString &text)
{
    // The composing text is empty by default, so the commit also ends a composition in progress.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

class tst_AICustomTextEditor : public QObject
{
    Q_OBJECT
private:
    // Owns the field, the controller and the view, so deleting it ends them too.
    QWidget *m_window = nullptr;
    // Takes the focus away from the editor when a test needs it unfocused.
    QLineEdit *m_other = nullptr;
    AICustomTextEditorController *m_controller = nullptr;
    AICustomTextEditorView *m_view = nullptr;

    AICustomTextEditorView::MyTextView *textView() const { return m_view->textView(); }

    // A window with a line edit and an editor that sends on Return and breaks the line on Command-Return.
    void makeWindow(const AICustomTextEditorView::StateData &state)
    {
        m_window = new QWidget;
        m_other = new QLineEdit(m_window);
        m_controller = new AICustomTextEditorController(m_window);
        m_view = new AICustomTextEditorView(m_controller, state, m_window);
        auto *layout = new QVBoxLayout(m_window);
        layout->addWidget(m_other);
        layout->addWidget(m_view);
        m_window->resize(320, 200);
        m_window->show();
        m_window->activateWindow();
        // A widget gets the keyboard focus only in an active window, so this has to come before
        // setFocus().
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        textView()->setFocus();
        QTRY_VERIFY(textView()->hasFocus());
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    }

    static AICustomTextEditorView::StateData sendOnReturn()
    {
        AICustomTextEditorView::StateData state;
        state.placeholderString = QStringLiteral("Type a message...");
        state.returnKeyboardShortcuts = combos({kReturn});
        state.newlineKeyboardShortcuts = combos({kCommandReturn, kShiftReturn});
        return state;
    }

private Q_SLOTS:
    void cleanup()
    {
        delete m_window;
        // A test that never calls makeWindow(), such as screenshots(), then deletes a null pointer
        // here, which does nothing, instead of the previous test's window.
        m_window = nullptr;
    }

    // Return sends once, inserts nothing and goes no further, not even to a window shortcut.
    void returnSends()
    {
        makeWindow(sendOnReturn());
        // Bound to the same key on the whole window: it would fire if the editor let the Return
        // through.
        auto *windowShortcut = new QShortcut(QKeySequence(Qt::Key_Return), m_window);
        QSignalSpy shortcutSpy(windowShortcut, &QShortcut::activated);
        QSignalSpy sends(m_controller, &AICustomTextEditorController::keyboardShortcutSubject);
        QTest::keyClicks(textView(), QStringLiteral("hi"));
        QTest::keyClick(textView(), Qt::Key_Return);
        QCOMPARE(sends.size(), 1);
        // The signal carries the combination first, then the controller that sent it.
        QCOMPARE(sends.at(0).at(0).value<KeyCombo>(), KeyCombo::fromQt(kReturn));
        QCOMPARE(sends.at(0).at(1).value<AICustomTextEditorController *>(), m_controller);
        // The Return that sent must leave no line break behind.
        QCOMPARE(textView()->toPlainText(), QStringLiteral("hi"));
        QCOMPARE(shortcutSpy.size(), 0);
        QCOMPARE(m_view->text(), QStringLiteral("hi"));

        // Keypad Enter is an insertNewline command, which counts as plain Return.
        QTest::keyClick(textView(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(sends.size(), 2);
        // Exact modifiers: Command-Option-Return is in neither list.
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(sends.size(), 2);
    }

    // Command-Return replaces the selection with a line break, publishes the text, then reports itself.
    void newlineBreaksTheLine()
    {
        makeWindow(sendOnReturn());
        // Both signals write to one list, since two separate spies could not show which came
        // first.
        QStringList order;
        connect(m_controller, &AICustomTextEditorController::changeSubject, this,
                [&](const QString &text) { order.append(QStringLiteral("text:") + text); });
        connect(m_controller, &AICustomTextEditorController::newlineKeyboardShortcutSubject, this,
                [&](const KeyCombo &combo) {
                    order.append(QStringLiteral("newline:") + *combo.displayText(KeyCombo::Scope::inProgram));
                });
        QSignalSpy sends(m_controller, &AICustomTextEditorController::keyboardShortcutSubject);
        QTest::keyClicks(textView(), QStringLiteral("abcd"));
        QTextCursor cursor = textView()->textCursor();
        cursor.setPosition(1);
        // Anchor at 1 and position at 3 select "bc" in "abcd", so the break leaves "a\nd".
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        textView()->setTextCursor(cursor);
        // Drops the entries made by typing and selecting, so that what follows comes from the
        // shortcut alone.
        order.clear();

        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(textView()->toPlainText(), QStringLiteral("a\nd"));
        QCOMPARE(order.last(), QStringLiteral("newline:Ctrl+Enter"));
        QVERIFY(order.indexOf(QStringLiteral("text:a\nd")) >= 0);
        // The text entry must stand before the last one, which is the shortcut: whoever hears of
        // the newline can already read the new text.
        QVERIFY(order.indexOf(QStringLiteral("text:a\nd")) < order.size() - 1);
        QCOMPARE(m_view->text(), QStringLiteral("a\nd"));
        // The cursor stands after the break: "a" and the line break take positions 0 and 1.
        QCOMPARE(m_view->editingIndex(), 2);
        QCOMPARE(sends.size(), 0);
    }

    void bothListsSend()
    {
        AICustomTextEditorView::StateData state = sendOnReturn();
        // Shift-Return is now in both lists, as sendOnReturn() also has it among the newline keys.
        // The send list wins, and no line is broken.
        state.returnKeyboardShortcuts = combos({kReturn, kShiftReturn});
        makeWindow(state);
        QSignalSpy sends(m_controller, &AICustomTextEditorController::keyboardShortcutSubject);
        QSignalSpy newlines(m_controller, &AICustomTextEditorController::newlineKeyboardShortcutSubject);
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(sends.size(), 1);
        QCOMPARE(newlines.size(), 0);
        QCOMPARE(textView()->toPlainText(), QString());
    }

    // Nothing while an input method composes, nor without the focus.
    void composingOrUnfocused()
    {
        makeWindow(sendOnReturn());
        QSignalSpy sends(m_controller, &AICustomTextEditorController::keyboardShortcutSubject);
        QSignalSpy newlines(m_controller, &AICustomTextEditorController::newlineKeyboardShortcutSubject);
        // Composing text without a commit: "ni" is shown as marked text but is not yet part of the
        // document.
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        QCoreApplication::sendEvent(textView(), &composing);
        QVERIFY(textView()->hasMarkedText());
        QTest::keyClick(textView(), Qt::Key_Return);
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sends.size(), 0);
        QCOMPARE(newlines.size(), 0);

        commitText(textView(), QString::fromUtf8("你"));
        QVERIFY(!textView()->hasMarkedText());
        // The composition has ended, so the same key that was ignored above now sends.
        QTest::keyClick(textView(), Qt::Key_Return);
        QCOMPARE(sends.size(), 1);

        // Another control has the focus: a Return that reaches the editor anyway sends nothing and, as
        // plain Return sends in this editor, breaks no line either.
        m_other->setFocus();
        QTRY_VERIFY(m_other->hasFocus());
        const QString before = textView()->toPlainText();
        QTest::keyClick(textView(), Qt::Key_Return);
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sends.size(), 1);
        QCOMPARE(newlines.size(), 0);
        QCOMPARE(textView()->toPlainText(), before);
    }

    // With the key monitor switched off, only the command map is left: Shift-Return is then an
    // insertNewline command, which counts as plain Return and sends.
    void monitorNotifications()
    {
        makeWindow(sendOnReturn());
        QSignalSpy sends(m_controller, &AICustomTextEditorController::keyboardShortcutSubject);
        QSignalSpy newlines(m_controller, &AICustomTextEditorController::newlineKeyboardShortcutSubject);
        NotificationCenter::shared().post(QStringLiteral("TEXT_EDITOR_REMOVE_MONITOR"));
        QVERIFY(!m_controller->hasMonitor());
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ShiftModifier);
        // The monitor would have matched the newline list. The command map does not see the Shift
        // and sends instead.
        QCOMPARE(sends.size(), 1);
        QCOMPARE(newlines.size(), 0);
        // Command-Return is the noop command, which the map turns into Command-Return.
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(newlines.size(), 1);

        NotificationCenter::shared().post(QStringLiteral("TEXT_EDITOR_ADD_MONITOR"));
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ShiftModifier);
        // With the monitor back, the same Shift-Return breaks the line again and the number of
        // sends stays at 1.
        QCOMPARE(sends.size(), 1);
        QCOMPARE(newlines.size(), 2);
        // One break from Command-Return and one from the last Shift-Return; the first Shift-Return
        // sent and inserted nothing.
        QCOMPARE(textView()->toPlainText(), QStringLiteral("\n\n"));
    }

    // User edits are cut to the limit in user-perceived characters; text set by the owner is not.
    void characterLimit()
    {
        AICustomTextEditorView::StateData state = sendOnReturn();
        state.maxCharacters = 10;
        makeWindow(state);
        // Four emoji joined into one visible character. It takes 11 UTF-16 units (four pairs and
        // three joiners), so a limit that counted QString::size() would cut it.
        const QString family = QString::fromUtf8("👨‍👩‍👧‍👦");
        commitText(textView(), QStringLiteral("123456789"));
        commitText(textView(), family);
        // Nine digits and one family make exactly 10 characters, though the string holds 20 units.
        QCOMPARE(textView()->toPlainText(), QStringLiteral("123456789") + family);
        QSignalSpy texts(m_controller, &AICustomTextEditorController::changeSubject);
        // The eleventh character is cut off again at once.
        commitText(textView(), QStringLiteral("x"));
        QCOMPARE(textView()->toPlainText(), QStringLiteral("123456789") + family);
        // Even the first text announced after the edit is the cut one; listeners don't get to see
        // the x.
        QCOMPARE(texts.first().first().toString(), QStringLiteral("123456789") + family);
        QCOMPARE(m_view->text(), QStringLiteral("123456789") + family);

        // Twelve characters, two over the limit, stay because the owner set them.
        m_view->setText(QStringLiteral("abcdefghijkl"));
        QCOMPARE(textView()->toPlainText(), QStringLiteral("abcdefghijkl"));
        // An insertion through the controller counts as the owner's too, so the text grows to 13.
        m_controller->replaceCharacters(0, 0, QStringLiteral(">"));
        QCOMPARE(textView()->toPlainText(), QStringLiteral(">abcdefghijkl"));
        // A user edit applies the limit to the whole text, not just to what was typed: 13 less the
        // deleted one is 12, cut to the first 10, ">" and "a" to "i".
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QCOMPARE(textView()->toPlainText(), QStringLiteral(">abcdefghi"));
    }

    void replaceCharacters()
    {
        makeWindow(sendOnReturn());
        m_view->setText(QStringLiteral("hello"));
        QSignalSpy indexes(m_controller, &AICustomTextEditorController::changeIndexSubject);
        QSignalSpy texts(m_controller, &AICustomTextEditorController::changeSubject);
        bool calledFirst = false;
        // The numbers are a start and a length: 3 characters from position 1 are "ell", so "hello"
        // becomes "hEYo".
        m_controller->replaceCharacters(1, 3, QStringLiteral("EY"), [&] {
            // The callback has to run before the new text is announced, so a cursor it moves is
            // already in place for the listeners.
            calledFirst = texts.isEmpty();
            QTextCursor cursor = textView()->textCursor();
            cursor.setPosition(3);
            textView()->setTextCursor(cursor);
        });
        QVERIFY(calledFirst);
        QCOMPARE(textView()->toPlainText(), QStringLiteral("hEYo"));
        QCOMPARE(indexes.size(), 1);
        // The position set in the callback is reported, and reported once, not first the place
        // where the edit left the cursor.
        QCOMPARE(indexes.first().first().toInt(), 3);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(m_view->text(), QStringLiteral("hEYo"));
        // A range past the end is cut to the text.
        m_controller->replaceCharacters(3, 99, QStringLiteral("!"));
        // From position 3 just the "o" is left, so the length 99 shrinks to 1.
        QCOMPARE(textView()->toPlainText(), QStringLiteral("hEY!"));
    }

    // The placeholder hides when editing begins, stays hidden over an emptied text while editing, and
    // shows again when editing ends; text from the owner decides it at once.
    void placeholder()
    {
        makeWindow(sendOnReturn());
        QLabel *label = m_view->placeholderLabel();
        QCOMPARE(label->text(), QStringLiteral("Type a message..."));
        QVERIFY(label->isVisible());
        QTest::keyClick(textView(), Qt::Key_A);
        QVERIFY(!label->isVisible());
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QCOMPARE(textView()->toPlainText(), QString());
        // The view's own text may follow the document a little later, so it is polled; the
        // placeholder is checked after that.
        QTRY_COMPARE(m_view->text(), QString());
        // The text is empty but editing goes on, so the label must not come back yet.
        QVERIFY(!label->isVisible());
        m_other->setFocus();
        QTRY_VERIFY(label->isVisible());
        m_view->setText(QStringLiteral("from the owner"));
        QVERIFY(!label->isVisible());
        m_view->setText(QString());
        QVERIFY(label->isVisible());
    }

    // An image file among the dropped files is announced once and not inserted; only regular files are
    // opened, so a pipe among them neither blocks nor counts.
    void droppedImage()
    {
        makeWindow(sendOnReturn());
        QTemporaryDir dir;
        QFile text(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image");
        text.close();
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png"))));
        const QByteArray pipe = dir.filePath(QStringLiteral("pipe")).toLocal8Bit();
        // Opening a pipe that has no writer waits for one, so code that opened each dropped file
        // to look for an image would hang the test here.
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);

        // Counts posts of every name, so a size of 1 also rules out a second notification of
        // another kind.
        QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);
        // Sends the enter event and then the drop, as a real drag would. Both are delivered before
        // the call returns, so the local mime data outlives its use.
        auto drop = [&](const QStringList &names) {
            QList<QUrl> urls;
            for (const QString &name : names)
                urls.append(QUrl::fromLocalFile(dir.filePath(name)));
            QMimeData mime;
            mime.setUrls(urls);
            const QPointF at(10, 10);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            // The events go to the viewport, the child widget of a scrolling text view that lies
            // under the pointer.
            QCoreApplication::sendEvent(textView()->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            // Copy and link are both offered, and the editor has to choose link.
            QCOMPARE(enter.dropAction(), Qt::LinkAction);
            QDropEvent event(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(textView()->viewport(), &event);
        };

        // The pipe and the text file come before the picture, so the search must pass over both to
        // find it.
        drop({QStringLiteral("pipe"), QStringLiteral("notes.txt"), QStringLiteral("picture.png")});
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().at(0).toString(), QStringLiteral("receiveDrogImage"));
        const auto payload = posted.first().at(1).value<DroppedImage>();
        QCOMPARE(payload.textView.data(), textView());
        // The size of the picture saved above shows that the image was really decoded and is not
        // just a file name.
        QCOMPARE(payload.image.size(), QSize(12, 8));
        QCOMPARE(textView()->toPlainText(), QString());

        // A text file alone is an ordinary drop: its path goes into the text.
        drop({QStringLiteral("notes.txt")});
        // Still the one post from the first drop.
        QCOMPARE(posted.size(), 1);
        QVERIFY(textView()->toPlainText().endsWith(QStringLiteral("notes.txt")));
    }

    // Automatic focus: once each time the owner switches it on, 0.25 s after an update.
    void autoFocusOncePerSwitchOn()
    {
        makeWindow(sendOnReturn());
        m_other->setFocus();
        QTRY_VERIFY(m_other->hasFocus());
        // Changes the state in place; the view takes notice at refresh().
        m_view->stateData().autoFocus = true;
        m_view->refresh();
        // The focus moves after the delay, not during the update.
        QVERIFY(m_other->hasFocus());
        QTRY_VERIFY(textView()->hasFocus());

        m_other->setFocus();
        QTRY_VERIFY(m_other->hasFocus());
        m_view->refresh();
        // 400 ms is well past the 0.25 s delay, so a second automatic focus would have happened by
        // now. The switch stayed on, so none may come.
        QTest::qWait(400);
        QVERIFY(m_other->hasFocus());

        m_view->stateData().autoFocus = false;
        // The view has to see the switch off in an update of its own; otherwise off and on again
        // would look like no change.
        m_view->refresh();
        QTest::qWait(400);
        m_view->stateData().autoFocus = true;
        m_view->refresh();
        QTRY_VERIFY(textView()->hasFocus());
    }

    // The text inputs in both appearances, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        // Without a directory there is nowhere to write, so an ordinary run skips the pictures.
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        for (const bool dark : {false, true}) {
            // Applied to the whole application before the widgets are built, so each round creates
            // them under its own look.
            AppPalette::apply(*app, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
            QWidget panel;
            panel.setAutoFillBackground(true);
            auto *layout = new QVBoxLayout(&panel);
            layout->setContentsMargins(16, 16, 16, 16);
            layout->setSpacing(12);

            AICustomTextEditorView::StateData state = sendOnReturn();
            state.textColor = QStringLiteral("mac-text-header");
            state.placeholderColor = QStringLiteral("mac-text-placeholder");
            AICustomTextEditorController emptyController;
            auto *empty = new AICustomTextEditorView(&emptyController, state);
            empty->setFixedHeight(44);
            AICustomTextEditorController filledController;
            auto *filled = new AICustomTextEditorView(&filledController, state);
            filled->setText(
                QStringLiteral("Summarise this article in three bullet points.\nKeep each point short."));
            filled->setFixedHeight(64);

            AICustomTextFieldStateData fieldState;
            fieldState.font.setPixelSize(18);
            fieldState.textColor = QStringLiteral("mac-text-header");
            fieldState.placeholderColor = QStringLiteral("mac-text-placeholder");
            fieldState.placeholderString =
                QStringLiteral("Type your query or choose a quick action to continue…");
            auto *field = new AICustomTextField(&fieldState);

            auto *phone = new TextFieldWrapper(TextFieldType::phone);
            auto *digits = new QHBoxLayout;
            // Two filled and two empty boxes, so one picture shows both states of a code field.
            for (const QString &digit : {QStringLiteral("4"), QStringLiteral("2"), QString(), QString()}) {
                auto *code = new TextFieldWrapper(TextFieldType::phoneCode);
                code->setText(digit);
                code->setFixedSize(40, 44);
                digits->addWidget(code);
            }
            digits->addStretch();
            for (QWidget *widget : {static_cast<QWidget *>(empty), static_cast<QWidget *>(filled),
                                    static_cast<QWidget *>(field), static_cast<QWidget *>(phone)})
                layout->addWidget(widget);
            layout->addLayout(digits);
            panel.resize(420, 260);
            panel.show();
            // The panel must be on screen and laid out before it is grabbed.
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QVERIFY(panel.grab().save(dir + (dark ? QStringLiteral("/text-input-dark.png")
                                                  : QStringLiteral("/text-input-light.png"))));
        }
        // Leaves the application without a style sheet for whatever runs after this test.
        app->setStyleSheet(QString());
    }
};

QTEST_MAIN(tst_AICustomTextEditor)
#include "tst_AICustomTextEditor.moc"
