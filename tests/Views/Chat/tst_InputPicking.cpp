/*
 * Drives the chat input's mention and prompt pickers with real key events, then checks the text,
 * the session's draft, the logged events and the focus. One fixture, started once, holds the bots,
 * the group and the status for the whole class, while the window is built by show() and dropped
 * after each test or data row. Because the bots, the status and the settings outlive a test,
 * whatever a test changes there has to be undone by that test. Picks are made by setting the
 * shared status or by emitting the picker's signal, not by clicking a row.
 */
#include "FocusedInputWindow.h"

#include "Core/Chat/ChatPromptLanguage.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Views/Chat/Input/InputPickerPopovers.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QStandardPaths>

// Picks in the chat input's two lists, on the real input in a focused window: a picked bot takes the
// place of the mention keyword, a picked prompt removes the prompt keyword, each change of the prompt is
// logged and brings the focus back, and a "translate" prompt follows the text's language.
class tst_InputPicking : public QObject
{
    Q_OBJECT
private:
    InputEngineFixture fixture;
    FocusedInputWindow m_shown;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatGroup *m_group = nullptr;

    AICustomTextEditorView::MyTextView *textView() const { return m_shown.textView(); }
    KSChatInputPicking *picking() const
    {
        // Looked up again on each call because every test brings another input. It may only be
        // called after show(), since the popovers are a child of the input.
        return m_shown.input->findChild<InputPickerPopovers *>()->picking();
    }

    void show(AIDataChatSession *session, ContentInViewType place = ContentInViewType::main)
    {
        m_shown.show(fixture, session, place);
    }
    void type(const QString &text) { QTest::keyClicks(textView(), text); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the fixture starts, so that standard paths already point at Qt's test
        // locations and not at the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setStyle(new AppStyle);
        QVERIFY(fixture.start());
        m_writer =
            fixture.bot(QStringLiteral("Writer"), InputEngineFixture::Kind::gpt4Bot, QStringLiteral("1002"));
        AIDataChatPeople *coder = fixture.bot(QStringLiteral("Coder"), InputEngineFixture::Kind::claude2Bot,
                                              QStringLiteral("1003"), QStringLiteral("claude2"));
        m_group = fixture.group({m_writer, coder});
    }
    // Building the bots or an earlier test may have logged events into the shared fixture.
    void init() { fixture.events.clear(); }
    void cleanup()
    {
        m_shown.window.reset();
        // Cleared together with the window, so no later test can reach the previous input through
        // it.
        m_shown.input = nullptr;
    }

    void aPickedBotReplacesTheMention_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased"); // Backspaces after typing
        QTest::addColumn<QString>("draft");
        // The whole keyword "@ab" goes, not just the "@", and the name comes with a trailing
        // space.
        QTest::newRow("keyword") << "Hi @ab" << 0 << "Hi @Writer ";
        QTest::newRow("lone @") << "Hi @" << 0 << "Hi @Writer ";
        // Backspace leaves "Hi " with no keyword to replace, so the pick must not insert the name.
        QTest::newRow("@ deleted") << "Hi @" << 1 << "Hi ";
    }
    void aPickedBotReplacesTheMention()
    {
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(QString, draft);
        AIDataChatSession *session = fixture.session(m_group);
        show(session);
        type(typed);
        for (int i = 0; i < erased; ++i)
            QTest::keyClick(textView(), Qt::Key_Backspace);
        // Raised by hand in each row, so the wait below shows that the pick lowers it, even in the
        // row where no keyword is left.
        fixture.status->setIsInputAnalyze(true);
        fixture.status->setSelectedRobot(m_writer);
        QTRY_VERIFY(!fixture.status->isInputAnalyze());
        QCOMPARE(textView()->toPlainText(), draft);
        // The session's draft has to follow the replacement too, although no key was typed for it.
        QCOMPARE(session->inputDraft(), draft);
        // The replacement passed without an analysis, and the next edit is analysed again.
        QVERIFY(!m_shown.input->model()->skipOnceHandleInputBoxBubbles);
        // The status outlives the row, and the next row picks the same bot again, so the selection
        // goes back to none.
        fixture.status->setSelectedRobot(nullptr);
    }

    void aPickedPromptRemovesItsKeyword_data()
    {
        QTest::addColumn<ContentInViewType>("place");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("main window") << ContentInViewType::main
                                     << QStringList{QStringLiteral("main_window_open_shortcut_command")};
        // The side bar logs a second event, whose name ends in the prompt's own name, after the
        // common one.
        QTest::newRow("side bar") << ContentInViewType::orbel
                                  << QStringList{QStringLiteral("main_window_open_shortcut_command"),
                                                 QStringLiteral("sidebar_use_shortcut_prompt_Summary")};
    }
    void aPickedPromptRemovesItsKeyword()
    {
        QFETCH(ContentInViewType, place);
        QFETCH(QStringList, events);
        AIPrompt *summary = fixture.prompt(QStringLiteral("Summary"), QStringLiteral("Summarise:"));
        AIDataChatSession *session = fixture.session(m_writer);
        show(session, place);
        type(QStringLiteral("Read /abc"));
        // Typing may log events of its own; from here on the list holds only what the pick logs.
        fixture.events.clear();
        // The focus is moved away first, or the focus check below would pass without the pick
        // doing anything.
        m_shown.other->setFocus();
        Q_EMIT picking()->promptData()->selectComplete(summary);
        // These checks do not wait, so the pick has to finish its work while the signal is being
        // handled; only the focus may come later. The prompt must arrive both at the bot and at
        // the input's model.
        QCOMPARE(m_writer->aiprompt(), summary);
        QCOMPARE(m_shown.input->model()->selectedPrompt(), summary);
        QCOMPARE(textView()->toPlainText(), QStringLiteral("Read "));
        QVERIFY(!m_shown.input->model()->showPrompts());
        QVERIFY(!fixture.status->isInputAnalyze());
        QTRY_VERIFY(textView()->hasFocus());
        // The whole list is compared, so an extra, missing or reordered event fails.
        QCOMPARE(fixture.eventNames(), events);
        QCOMPARE(fixture.event(QStringLiteral("main_window_open_shortcut_command")),
                 (QVariantMap{{QStringLiteral("name"), QStringLiteral("Summary")}}));

        // Delete in the empty input drops the prompt without a word and keeps the focus in the editor.
        textView()->selectAll();
        // The first Backspace only erases the selected "Read " and the prompt stays; it is the
        // second one, in an input already empty, that drops it. The events are cleared in between
        // so that only the second press is judged.
        QTest::keyClick(textView(), Qt::Key_Backspace);
        fixture.events.clear();
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QVERIFY(!m_writer->aiprompt());
        QVERIFY(!m_shown.input->model()->selectedPrompt());
        QVERIFY(fixture.events.isEmpty());
        QVERIFY(textView()->hasFocus());
    }

    // "/" right before the caret with no prompt list on screen: Return still sends, and the arrow keys move
    // the caret.
    void keysGoToAListOnlyWhileOneIsShown()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        type(QStringLiteral("cd /"));
        QVERIFY(!m_shown.input->model()->isListShown());
        // "cd /" puts the caret at 4, so a Left that reaches the editor gives 3.
        QTest::keyClick(textView(), Qt::Key_Left);
        QCOMPARE(textView()->textCursor().position(), 3);
        // Puts the caret right behind the "/" again, so Return is tried in the same position as
        // Left was.
        QTest::keyClick(textView(), Qt::Key_End);
        QTest::keyClick(textView(), Qt::Key_Return);
        // An empty draft shows that Return sent the text and did not add a line.
        QCOMPARE(session->inputDraft(), QString());
        QVERIFY(fixture.eventNames().contains(QStringLiteral("main_window_shortcut_key_send_message")));
        // Sending starts work in the session, which has to settle before cleanup() drops the
        // window.
        fixture.waitIdle(session);
    }

    // Esc closes the mention list and leaves the draft and the caret as they were.
    void escClosesTheList()
    {
        AIDataChatSession *session = fixture.session(m_group);
        show(session);
        type(QStringLiteral("Hi @"));
        QTRY_VERIFY(m_shown.input->model()->showModelRobots());
        QTest::keyClick(textView(), Qt::Key_Escape);
        QVERIFY(!m_shown.input->model()->isListShown());
        QCOMPARE(session->inputDraft(), QStringLiteral("Hi @"));
        QVERIFY(textView()->hasFocus());
        // Going from 4 to 3 shows both that the caret had stayed at the end and that the arrow
        // keys are the editor's again.
        QTest::keyClick(textView(), Qt::Key_Left);
        QCOMPARE(textView()->textCursor().position(), 3);
    }

    void translateFollowsTheText()
    {
        AIPrompt *translate = fixture.prompt(QStringLiteral("Translate"));
        translate->setKey(KSChatInputPicking::translateKey);
        AIDataChatSession *session = fixture.session(m_writer);
        m_writer->setAiprompt(translate);
        // A marker that is no language code, so any write to the field shows.
        m_writer->setAutoLanguage(QStringLiteral("kept"));
        show(session);
        // The suggestion is expected to follow the text while no target is stored, so a leftover
        // one is removed first.
        fixture.settings().remove(ChatPromptLanguage::settingsKey());
        const QString text = QStringLiteral("Guten Morgen, wie geht es dir heute?");
        type(text);
        // The expected value comes from the same function the text is judged by, and no suggestion
        // counts as an empty string.
        const auto suggested = LanguageCode::suggestedTarget(text);
        QCOMPARE(m_writer->autoLanguage(), suggested ? suggested->rawValue() : QString());
        textView()->selectAll();
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QCOMPARE(m_writer->autoLanguage(), QString());

        // Another stored target leaves the suggestion alone.
        fixture.settings().setValue(ChatPromptLanguage::settingsKey(), QStringLiteral("en"));
        // Emptying the input has cleared the field, so the marker is set again before typing.
        m_writer->setAutoLanguage(QStringLiteral("kept"));
        type(text);
        QCOMPARE(m_writer->autoLanguage(), QStringLiteral("kept"));
        fixture.settings().remove(ChatPromptLanguage::settingsKey());
        m_writer->setAiprompt(nullptr);
    }
};

QTEST_MAIN(tst_InputPicking)
#include "tst_InputPicking.moc"
