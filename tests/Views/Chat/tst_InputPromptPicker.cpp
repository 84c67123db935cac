/*
 * Runs the prompt picker, the mention list and the two trigger buttons inside a real chat input.
 * initTestCase() puts two factories into static slots, one for the picker and one for the buttons;
 * an input shown later is built from them, and cleanupTestCase() empties both. A typical test
 * shows a recipient, types a trigger, waits for the popover's panel, gives the keyboard back to
 * the input's window and sends the next keys to the editor, not to the list. The bots, the group
 * and the prompts are shared by all tests, so cleanup() resets what a test may have set on them.
 */
#include "FocusedInputWindow.h"

#include "Views/Chat/Input/InputPickerPopovers.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Views/Prompts/KSAddPromptAndRobot.h"
#include "Views/Prompts/OrbelBarPromptView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

// The prompt library in the real chat input, in a focused window: "/" opens the picker, whose keys come
// from the editor; the prompt and mention buttons type their trigger at the caret. The pieces are
// registered as the program does.
class tst_InputPromptPicker : public QObject
{
    Q_OBJECT
private:
    InputEngineFixture fixture;
    FocusedInputWindow m_shown;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatGroup *m_group = nullptr;

    QTextEdit *textView() const { return m_shown.textView(); }
    KSChatInputView *input() const { return m_shown.input; }
    // Null unless the registered factory built the widget, which show() checks before a test goes
    // on.
    KSAddPromptAndRobot *buttons() const
    {
        return qobject_cast<KSAddPromptAndRobot *>(input()->promptButtons());
    }
    // Null while the popover has no panel. Fetch it again after each opening, because the popover
    // deletes the picker as it closes.
    OrbelBarPromptView *picker() const
    {
        KSPopContentView *panel = input()->findChild<InputPickerPopovers *>()->promptPopover()->panel();
        return panel ? panel->findChild<OrbelBarPromptView *>() : nullptr;
    }
    // The picker's highlighted prompt, "" for none.
    QString highlighted() const
    {
        AIPrompt *prompt = picker() ? picker()->model()->selectPrompt() : nullptr;
        return prompt ? prompt->name() : QString();
    }
    // The offscreen platform activates a new popover, which the X server's window manager never does for
    // one that takes no focus: the input's window gets the keyboard back.
    void keepTheKeyboard()
    {
        // Call this once the popover is visible; any earlier, its activation could still follow
        // and take the keyboard away again.
        m_shown.window->activateWindow();
        // A failing check leaves only this helper: the test is marked as failed, but the caller
        // carries on.
        QVERIFY(QTest::qWaitForWindowActive(m_shown.window.get()));
        textView()->setFocus();
        QTRY_VERIFY(textView()->hasFocus());
    }
    // Equal arguments give a bare caret, different ones a selection: in "hello world", 5 and 5
    // stand behind "hello", while 6 and 11 select "world".
    void setCaret(int anchor, int position)
    {
        QTextCursor cursor = textView()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        textView()->setTextCursor(cursor);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setStyle(new AppStyle);
        QVERIFY(fixture.start());
        m_writer =
            fixture.bot(QStringLiteral("Writer"), InputEngineFixture::Kind::gpt4Bot, QStringLiteral("1002"));
        AIDataChatPeople *coder = fixture.bot(QStringLiteral("Coder"), InputEngineFixture::Kind::claude2Bot,
                                              QStringLiteral("1003"), QStringLiteral("claude2"));
        m_group = fixture.group({m_writer, coder});
        // The tests rely on this order: Explain is highlighted first, and one Down reaches
        // Summarize.
        fixture.prompt(QStringLiteral("Explain"), {}, 1);
        fixture.prompt(QStringLiteral("Summarize"), {}, 2);
        fixture.prompt(QStringLiteral("Improve writing"), {}, 3);

        InputPickerPopovers::promptPicker() = [](const InputPickerPopovers::PromptPickerRequest &request) {
            // The search typed so far is handed over here, because the connection below only
            // brings later changes.
            auto *view = new OrbelBarPromptView(request.user, *request.promptData, request.controller,
                                                request.model->searchKey());
            QPointer<KSChatInputViewModel> model(request.model);
            // The receiver is the picker's own model, so the connection ends when the picker is
            // deleted, while the input's model lives on to serve the next one.
            connect(model, &KSChatInputViewModel::searchKeyChanged, view->model(),
                    &OrbelBarPromptViewModel::setSearchKey);
            // The way back: when the picker reports that it is done, the input's model drops
            // showPrompts, the flag the tests wait on. A report of true is ignored.
            connect(view->model(), &OrbelBarPromptViewModel::showViewChanged, model, [model](bool show) {
                if (!show && model)
                    model->setShowPrompts(false);
            });
            return view;
        };
        // The buttons get the input's own controller and model, so a click edits the same editor
        // the tests type into.
        KSChatInputView::pieces().promptButtons = [](KSChatInputView &input) -> QWidget * {
            return new KSAddPromptAndRobot(input.editorController(), input.model());
        };
    }
    void cleanupTestCase()
    {
        InputPickerPopovers::promptPicker() = {};
        KSChatInputView::pieces().promptButtons = {};
    }
    void cleanup()
    {
        // The window goes first, so the resets below do not reach a live input.
        m_shown.window.reset();
        m_shown.input = nullptr;
        m_writer->setAiprompt(nullptr);
        m_group->setAiprompt(nullptr);
        m_group->setRecentChatImageId(QString());
    }

    // Typing "/" and a search opens the picker with the first match highlighted; Down and Return from the
    // editor choose; the chip takes the prompt and the keyword goes.
    void theSlashOpensThePickerAndTheEditorDrivesIt()
    {
        show(m_writer);
        QTest::keyClicks(textView(), QStringLiteral("Hi /"));
        QTRY_VERIFY(picker() && picker()->isVisible());
        keepTheKeyboard();
        QTRY_COMPARE(highlighted(), QStringLiteral("Explain"));
        QTest::keyClick(textView(), Qt::Key_Down);
        QCOMPARE(highlighted(), QStringLiteral("Summarize"));
        // Return has to choose in the picker and not send the message, which the remaining "Hi "
        // confirms below.
        QTest::keyClick(textView(), Qt::Key_Return);
        QTRY_COMPARE(m_writer->aiprompt() ? m_writer->aiprompt()->name() : QString(),
                     QStringLiteral("Summarize"));
        QTRY_VERIFY(!input()->model()->showPrompts());
        QCOMPARE(textView()->toPlainText(), QStringLiteral("Hi "));

        // A search narrows the list; one that finds nothing closes the picker and Return stays with the
        // editor.
        QTest::keyClicks(textView(), QStringLiteral("/impr"));
        QTRY_VERIFY(picker() && picker()->isVisible());
        keepTheKeyboard();
        // The lower-case "impr" finds "Improve writing", so the case of the search does not
        // matter.
        QTRY_COMPARE(highlighted(), QStringLiteral("Improve writing"));
        // The keyword is now "/imprzz", which matches none of the three prompts.
        QTest::keyClicks(textView(), QStringLiteral("zz"));
        QTRY_VERIFY(!input()->model()->showPrompts());
    }

    // Both lists open above the input box, never over the draft or left of the box, and stay there while a
    // search narrows them; they stay on the window's screen.
    void listsOpenAboveTheInput_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("search");
        // Each search has to shorten its list, since the test waits for another panel size: "/ex"
        // fits only Explain of the three prompts.
        QTest::newRow("prompts") << false << "/" << "ex";
        QTest::newRow("mention") << true << "@" << "W";
    }
    void listsOpenAboveTheInput()
    {
        QFETCH(bool, group);
        QFETCH(QString, typed);
        QFETCH(QString, search);
        // The two recipients have different pointer types, so one is cast to the common base for
        // the conditional to compile.
        show(group ? static_cast<AIDataContact *>(m_group) : m_writer);
        // The window stands low on its screen, with room for a list above the input and little below it.
        const QRect screen = m_shown.window->screen()->availableGeometry();
        // With an available area ending at row 799 and a frame 300 high, the window moves to y =
        // 799 - 300 - 10 = 489 and ends at row 788, which leaves no room for a list underneath.
        m_shown.window->move(screen.left() + 40, screen.bottom() - m_shown.window->frameGeometry().height() - 10);
        keepTheKeyboard();
        QTest::keyClicks(textView(), typed);
        InputPickerPopovers *pickers = input()->findChild<InputPickerPopovers *>();
        KSPopViewModeifer *popover = group ? pickers->robotPopover() : pickers->promptPopover();
        QTRY_VERIFY(popover->panel() && popover->panel()->isVisible());
        // Needed a second time, because the popover has just opened and may have become the active
        // window.
        keepTheKeyboard();
        // The panel's geometry is in screen coordinates, so the box is mapped to them as well.
        const QRect box(input()->box()->mapToGlobal(QPoint()), input()->box()->size());
        // A failing check returns from the lambda only, and the text passed in tells which of the
        // two moments failed.
        const auto check = [&](const char *when) {
            const QRect list = popover->panel()->geometry();
            // QRect's bottom() is the last row inside the rectangle, so strictly less means that
            // the two share no row.
            QVERIFY2(list.bottom() < box.top(), when);
            QVERIFY2(list.left() >= box.left(), when);
            QVERIFY2(screen.contains(list), when);
        };
        QTRY_VERIFY(popover->panel()->height() > 0);
        check("opened");
        const QSize opened = popover->panel()->size();
        QTest::keyClicks(textView(), search);
        // Waiting for a new size makes sure that the second check sees the narrowed list and not
        // the old one.
        QTRY_VERIFY(popover->panel() && popover->panel()->size() != opened);
        check("narrowed");
    }

    // The picker's settings button opens the settings window on Prompts, though the popover deletes the
    // picker as it closes.
    void theSettingsButtonOpensThePromptsPage()
    {
        QList<GlobalStatus::SettingsPage> opened;
        // Replaces the real settings window with a recorder. It refers to the local list, so the
        // slot is emptied again at the end of the test.
        OrbelBarPromptViewModel::settingsWindow() = [&opened](GlobalStatus::SettingsPage page) {
            opened.append(page);
        };
        show(m_writer);
        QTest::keyClicks(textView(), QStringLiteral("/"));
        QTRY_VERIFY(picker() && picker()->isVisible());
        // Turns null when the picker is deleted, which is how the test notices the deletion.
        QPointer<OrbelBarPromptView> shown = picker();
        QVERIFY(shown->settingsButton()->isVisible());
        QTest::mouseClick(shown->settingsButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
        // Waits because the page may open only after the picker has gone. Comparing the whole list
        // also shows that it opened just once.
        QTRY_COMPARE(opened, QList{GlobalStatus::SettingsPage::quickAction});
        OrbelBarPromptViewModel::settingsWindow() = {};
    }

    void theMenuTypesItsTrigger_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // The button inserts a space and the trigger: "hello" + " /" + " world", with the caret
        // moving from 5 to 7.
        QTest::newRow("prompts, caret mid-text") << false << 5 << 5 << "hello / world" << 7;
        // The selected "world" is replaced by " @". The space in front of it stays, hence two
        // spaces and a caret at 6 + 2 = 8.
        QTest::newRow("mention, a word selected") << true << 6 << 11 << "hello  @" << 8;
    }
    void theMenuTypesItsTrigger()
    {
        QFETCH(bool, group);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, caret);
        show(group ? static_cast<AIDataContact *>(m_group) : m_writer);
        QTest::keyClicks(textView(), QStringLiteral("hello world"));
        setCaret(anchor, position);
        m_shown.other->setFocus();
        // The editor must really have lost the focus, or the last check would not show that the
        // button gives it back.
        QTRY_VERIFY(!textView()->hasFocus());
        ContentButton *button = group ? buttons()->robotButton() : buttons()->promptButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(textView()->toPlainText(), text);
        QCOMPARE(textView()->textCursor().position(), caret);
        // The model's index has to follow the caret although the text came from a button and not
        // from typing.
        QCOMPARE(input()->model()->editingIndex(), caret);
        QTRY_VERIFY(textView()->hasFocus());
    }

    // The space is added in an empty input too: the first press gives " /" and the second appends
    // another " /" behind it.
    void twoPressesAddTwo()
    {
        show(m_writer);
        buttons()->promptButton()->click();
        buttons()->promptButton()->click();
        QCOMPARE(textView()->toPlainText(), QStringLiteral(" / /"));
    }

    void buttonsFollowThePartner()
    {
        show(m_writer);
        QVERIFY(buttons()->promptButton()->isVisible());
        QVERIFY(!buttons()->robotButton()->isVisible());
        // This builds a new window, so the buttons have to be fetched again and not kept from the
        // first one.
        show(m_group);
        QVERIFY(buttons()->robotButton()->isVisible());
        QVERIFY(buttons()->promptButton()->isEnabled());
        // An attached image disables both.
        m_group->setRecentChatImageId(QStringLiteral("img-1"));
        QTRY_VERIFY(!buttons()->promptButton()->isEnabled());
        QVERIFY(!buttons()->robotButton()->isEnabled());
        // A click on the disabled button must not type anything either.
        QTest::mouseClick(buttons()->promptButton(), Qt::LeftButton);
        QCOMPARE(textView()->toPlainText(), QString());
    }

    // A controller that was never given an editor has no text view. typeTrigger() then reports
    // false and leaves autoFocus unset, so no focus request stays behind for an editor that comes
    // later.
    void withoutATextViewNothingHappens()
    {
        AICustomTextEditorController controller;
        QVERIFY(!KSAddPromptAndRobot::typeTrigger(&controller, nullptr, u'/'));
        QVERIFY(!controller.autoFocus);
    }

private:
    void show(AIDataContact *recipient)
    {
        // The old window goes before the next one is built, so a test that calls this twice never
        // has two inputs competing for the focus.
        m_shown.window.reset();
        m_shown.show(fixture, fixture.session(recipient), ContentInViewType::main);
        QVERIFY(buttons());
    }
};

QTEST_MAIN(tst_InputPromptPicker)
#include "tst_InputPromptPicker.moc"
