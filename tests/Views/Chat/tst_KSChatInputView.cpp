/*
 * Drives the chat input through key presses, clicks and app-wide notifications, then checks what
 * it draws, what it stores in the session and the contact, and what reaches the fake service. One
 * fixture serves the whole run, so init() puts the shared state back before each test and
 * cleanup() drops the window. Most tests prepare the session and contact first, then call show(),
 * then act through the editor. Widget and draft changes are mostly checked at once, whereas
 * requests come later and are polled for or given time to arrive.
 */
#include "FocusedInputWindow.h"

#include "Core/Chat/ContactAttachments.h"
#include "Foundation/NotificationCenter.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderModelSelectView.h"
#include "Views/Chat/Header/KSChatInputHeaderView.h"
#include "Views/Chat/Input/KSChatInputStopSendView.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Views/Chat/Input/KSChatInputViewQuoteRow.h"
#include "Views/Chat/Input/KSChatInputViewSendButtonView.h"
#include "Widgets/Images/DroppedImage.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include "ScreenshotLooks.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
// Upper bound in milliseconds for waits on the engine and the fake service. The polling macros
// return as soon as their condition holds, so the full time is spent only when a test fails.
constexpr int kWaitMs = 10000;
// Window id that show() uses by default. The side bar test also gives it to a plain widget as
// object name, so that a drop from there counts as coming from the main window.
const QString kMainWindow = QStringLiteral("KSAppHomeView");

// Compares channel by channel and ignores alpha. A difference of 23 in each channel still passes,
// 24 in a single one fails.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}
} // namespace

// The chat input as the user meets it, offscreen in a focused window: the box, its editor and keys, the
// control row, the app-wide events, and the stop button; sending goes to the real engine and fake service.
class tst_KSChatInputView : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests and started once in initTestCase(); whatever a test leaves in it is seen
    // by the next one unless init() or the test itself undoes it.
    InputEngineFixture fixture;
    FocusedInputWindow m_shown;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatPeople *m_coder = nullptr;

    // Looked up at each call, so it follows the window shown last. It needs a show() first,
    // because cleanup() sets the input pointer to null.
    AICustomTextEditorView::MyTextView *textView() const { return m_shown.textView(); }

    // Whatever is set on the session or contact before this call is already there when the input
    // is built. Tests of a starting state therefore call it last in their preparation.
    void show(AIDataChatSession *session, ContentInViewType place = ContentInViewType::main,
              const QString &windowId = kMainWindow)
    {
        m_shown.show(fixture, session, place, windowId);
    }
    // Sends a key press and release for each character, so the text takes the editor's key path.
    // setInputDraft() puts text into the session without any key.
    void type(const QString &text) { QTest::keyClicks(textView(), text); }
    // Requests arrive some time after the key press. A count of 1 is therefore polled for, and a
    // count of 0 means something only after a short wait or together with another check.
    int sentCount() { return int(fixture.chat.completionBodies().size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // QStandardPaths gives test locations from here on instead of the user's own. It comes
        // before fixture.start(), so that paths looked up during the start are already the test
        // ones.
        QStandardPaths::setTestModeEnabled(true);
        // QApplication takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(new AppStyle);
        // A failure in initTestCase() makes Qt Test skip the test functions, none of which could
        // work without the fixture.
        QVERIFY(fixture.start());
    }

    void init()
    {
        // The palette belongs to the whole application. A test that switches to dark and then
        // fails returns before its own switch back, so the light look is set again here.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        // Tests compare absolute request counts and look for event names, so both records must
        // start empty each time.
        fixture.chat.fake.reset();
        fixture.events.clear();
        // With false, Return sends and Shift+Return breaks the line. One test stores true, which
        // would otherwise change the keys for those that follow.
        fixture.settings().setValue(SettingsKeys::sendMsgShortcutsKeyCommand, false);
        m_writer =
            fixture.bot(QStringLiteral("Writer"), InputEngineFixture::Kind::gpt4Bot, QStringLiteral("1002"));
        m_coder = fixture.bot(QStringLiteral("Coder"), InputEngineFixture::Kind::claude2Bot,
                              QStringLiteral("1003"), QStringLiteral("claude2"));
    }
    // Qt Test calls this after each test and each data row. One test also calls it by hand to swap
    // windows, which works because both statements can be repeated.
    void cleanup()
    {
        // The window goes first, then the plain pointer into it is cleared, so that nothing
        // reaches a widget that no longer exists.
        m_shown.window.reset();
        m_shown.input = nullptr;
    }

    void theBorderTurnsRedOverTheLimit_data()
    {
        // The prompt counts together with a draft of 5,995 characters: 10 more make 6,005 and
        // exceed the limit, 5 more make exactly 6,000, which is still allowed.
        QTest::addColumn<int>("promptLength");
        QTest::addColumn<QString>("border");
        QTest::newRow("5,995 + 10") << 10 << "mac-input-error";
        QTest::newRow("5,995 + 5 = 6,000") << 5 << "mac-chat-user";
    }
    void theBorderTurnsRedOverTheLimit()
    {
        QFETCH(int, promptLength);
        QFETCH(QString, border);
        AIDataChatSession *session = fixture.session(m_writer);
        // The draft alone stays below 6,000 in both rows, so only the sum with the prompt can
        // change the border.
        session->setInputDraft(QString(5995, QLatin1Char('a')));
        m_writer->setAiprompt(
            fixture.prompt(QStringLiteral("long"), QString(promptLength, QLatin1Char('p'))));
        show(session);
        QCOMPARE(m_shown.input->borderColorName(), border);
        const QImage box = m_shown.input->box()->grab().toImage();
        // The middle of the left edge lies on the border and away from the corners. "box" is the
        // grabbed image here, so its height is already in device pixels.
        const QColor edge = box.pixelColor(0, box.height() / 2);
        QVERIFY2(near(edge, AppPalette::color(border)), qPrintable(edge.name()));
        // Only the draft's own 6,000 characters show the counter.
        QVERIFY(!m_shown.input->counter()->isVisible());
        // The button goes by the same sum as the border: refused at 6,005, normal at 6,000.
        QCOMPARE(m_shown.input->sendButton()->imageName(), border == QLatin1String("mac-input-error")
                                                               ? QStringLiteral("sendMsg_disable")
                                                               : QStringLiteral("sendMsg_nomal"));
        m_writer->setAiprompt(nullptr);
    }

    void theCounterShowsAtTheLimit()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        // One character below the limit, so the counter is still hidden; the "b" typed next makes
        // 6,000 and brings it up. A draft of exactly that length can still be sent.
        session->setInputDraft(QString(5999, QLatin1Char('a')));
        show(session);
        QVERIFY(!m_shown.input->counter()->isVisible());
        type(QStringLiteral("b"));
        QCOMPARE(session->inputDraft().size(), 6000);
        QVERIFY(m_shown.input->counter()->isVisible());
        QCOMPARE(m_shown.input->counter()->text(), QStringLiteral("(6000/6000)"));
        QCOMPARE(m_shown.input->sendButton()->imageName(), QStringLiteral("sendMsg_nomal"));
        // The editor cuts what is typed beyond the limit.
        type(QStringLiteral("c"));
        QCOMPARE(session->inputDraft().size(), 6000);

        // A paste cut at the limit says so once, beside the count, until the draft is shorter.
        textView()->clear();
        QVERIFY(!m_shown.input->counter()->isVisible());
        // Of the 7,000 characters 6,000 stay in the draft. The cut is done when the call returns,
        // while the notice is polled for.
        textView()->insertPlainText(QString(7000, QLatin1Char('x')));
        QCOMPARE(session->inputDraft().size(), 6000);
        // The limit inside the notice is grouped as the locale does it, the count in brackets is
        // not. Building the expected text with QLocale keeps the check independent of the
        // machine's language.
        QTRY_COMPARE(m_shown.input->counter()->text(),
                     QStringLiteral("Cut at %1 characters (6000/6000)").arg(QLocale().toString(6000)));
        // At 5,999 characters the counter and the notice go. The "y" fills the draft to 6,000
        // again without anything being cut, so the plain count returns and not the notice.
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QVERIFY(!m_shown.input->counter()->isVisible());
        type(QStringLiteral("y"));
        QCOMPARE(m_shown.input->counter()->text(), QStringLiteral("(6000/6000)"));
    }

    // Tab and Shift+Tab move the focus between the window's controls, also while a draft is being edited;
    // Ctrl+Tab types a tab.
    void tabLeavesTheMessageBox()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        type(QStringLiteral("ab"));
        // Qt's own focus handling would take a plain Tab. With Ctrl the character lands in the
        // draft, and the later check for "ab\t" shows that the plain Tab added no second one.
        QTest::keyClick(textView(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(session->inputDraft(), QStringLiteral("ab\t"));
        QTest::keyClick(textView(), Qt::Key_Tab);
        QTRY_VERIFY(!textView()->hasFocus());
        QCoreApplication::processEvents(); // a queued take-back would run here
        QVERIFY(!textView()->hasFocus());
        QCOMPARE(session->inputDraft(), QStringLiteral("ab\t"));
        // Which control comes next is left open; it only has to exist, so that the way back can
        // start from it.
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next);
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are given here.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(textView()->hasFocus());
    }

    void theEditorGrowsWithTheCaretLine()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        // The model's height is a double and the widget's an int, hence 72.0 and 72; QCOMPARE
        // wants the same type on both sides.
        QCOMPARE(m_shown.input->inputminHeight(), 72.0);
        QCOMPARE(m_shown.input->editor()->height(), 72);
        double last = 72;
        // Eleven rounds add eleven lines, with Shift because a plain Return would send. The test
        // uses "at least" because the height may rest at the lower bound of 72 first and at the
        // upper bound of 190 in the end.
        for (int line = 1; line < 12; ++line) {
            QTest::keyClick(textView(), Qt::Key_Return, Qt::ShiftModifier);
            type(QStringLiteral("line"));
            QVERIFY(m_shown.input->inputminHeight() >= last);
            last = m_shown.input->inputminHeight();
        }
        QCOMPARE(last, 190.0);
        QCOMPARE(m_shown.input->editor()->height(), 190);
        // A text height of 100 becomes 118, so 18 is added. For 20 the same sum would be 38, which
        // is raised to the lower bound of 72.
        QCOMPARE(KSChatInputViewModel::editorHeight(100), 118.0);
        QCOMPARE(KSChatInputViewModel::editorHeight(20), 72.0);
        // Emptied, it is small again.
        session->setInputDraft(QString());
        // The earlier lines must not leave their height behind: a draft of one character is back
        // at the lower bound.
        type(QStringLiteral("x"));
        QCOMPARE(m_shown.input->inputminHeight(), 72.0);
    }

    void theQuoteRowIsOneOrTwoLinesHigh()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        // The quote belongs to the contact, not to the session, so it is set on the bot before the
        // input is built.
        m_writer->setRecentChatQuoteText(QStringLiteral("A short quote"));
        show(session);
        QVERIFY(m_shown.input->quoteRow()->isVisible());
        QTRY_COMPARE(m_shown.input->quoteRow()->quoteTextHeight(), 28);
        QVERIFY(m_shown.input->quoteRow()->height() >= 28);
        // 13 characters repeated 30 times make 390, far more than two lines hold. The text height
        // still stops at 44, one line of 16 more than the 28 of a short quote. The row follows the
        // contact's change without a new show().
        m_writer->setRecentChatQuoteText(QStringLiteral("A long quote ").repeated(30));
        QTRY_COMPARE(m_shown.input->quoteRow()->quoteTextHeight(), 44);
        QCOMPARE(m_shown.input->quoteRow()->lineCount(), 2);
        QVERIFY(m_shown.input->quoteRow()->height() >= 44);
        QVERIFY(m_shown.input->quoteRow()->width() <= KSChatInputView::QuoteRow::maxWidth);

        // Closing the row clears the quote in the contact itself, and hiding the row follows from
        // that.
        QTest::mouseClick(m_shown.input->quoteRow()->closeButton(), Qt::LeftButton);
        QCOMPARE(m_writer->recentChatQuoteText(), QString());
        QVERIFY(!m_writer->hasChanges()); // saved
        QVERIFY(!m_shown.input->quoteRow()->isVisible());
    }

    void returnSendsAndShiftReturnBreaksTheLine()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        type(QStringLiteral("first line"));
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(session->inputDraft(), QStringLiteral("first line\n"));
        QVERIFY(fixture.eventNames().contains(QStringLiteral("main_window_shortcut_key_wrap")));
        type(QStringLiteral("second"));

        // While an input method composes, Return goes to it.
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        // "ni" is preedit text, shown in the editor but not yet part of its document. The next
        // Return therefore belongs to the input method.
        QCoreApplication::sendEvent(textView(), &composing);
        QTest::keyClick(textView(), Qt::Key_Return);
        QCOMPARE(sentCount(), 0);
        // When a key press does send, this event is there as soon as the press returns, as checked
        // further down. Its absence proves the refusal without waiting for a request.
        QVERIFY(!fixture.eventNames().contains(QStringLiteral("main_window_shortcut_key_send_message")));
        // An empty commit ends the composing without adding text. The message sent below is
        // therefore exactly the two typed lines.
        QInputMethodEvent commit;
        commit.setCommitString(QString());
        QCoreApplication::sendEvent(textView(), &commit);

        QTest::keyClick(textView(), Qt::Key_Return);
        // Draft and editor are emptied within the key press, before the request has reached the
        // service.
        QCOMPARE(session->inputDraft(), QString());
        QCOMPARE(textView()->toPlainText(), QString());
        QVERIFY(fixture.eventNames().contains(QStringLiteral("main_window_shortcut_key_send_message")));
        // The request must have arrived before its body is read, as the next check takes the first
        // element of the list.
        QTRY_COMPARE_WITH_TIMEOUT(sentCount(), 1, kWaitMs);
        QCOMPARE(fixture.chat.completionBodies()[0].value(QLatin1String("prompt")).toString(),
                 QStringLiteral("first line\nsecond"));
        // Busy: the next Return is refused and the stop button shows.
        type(QStringLiteral("next"));
        // The fake answer may already be finished at this point, and then Return would rightly
        // send. The refusal is checked only while the session is still busy.
        if (ChatStatus::isBusy(session->chatStatus())) {
            QTest::keyClick(textView(), Qt::Key_Return);
            QCOMPARE(session->inputDraft(), QStringLiteral("next"));
        }
        // Waits for the answer to end, so that it does not run on into the next test, whose init()
        // resets the fake service.
        fixture.waitIdle(session);
    }

    void theSendKeySettingAppliesAtTheNextBuild()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        type(QStringLiteral("a"));
        // Written straight to the settings with no announcement. The keys pick it up with the next
        // typed character, the tip only with the signal sent further down.
        fixture.settings().setValue(SettingsKeys::sendMsgShortcutsKeyCommand, true);
        type(QStringLiteral("b")); // the next build reads the setting
        QTest::keyClick(textView(), Qt::Key_Return);
        // With the setting on, the roles change: plain Return puts a line break into the draft,
        // and Ctrl+Return sends.
        QCOMPARE(session->inputDraft(), QStringLiteral("ab\n"));
        QCOMPARE(sentCount(), 0);
        QTest::keyClick(textView(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(session->inputDraft(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(sentCount(), 1, kWaitMs);
        // The tip follows the setting once the settings announce it.
        QCOMPARE(m_shown.input->sendButton()->tipText(), QStringLiteral("Send(Enter)"));
        // The signal alone changes the tip; the value stored earlier left it as it was.
        fixture.status->sendMsgSortcutsChanged.send(true);
        QCOMPARE(m_shown.input->sendButton()->tipText(), QStringLiteral("Send(Shift+Enter)"));
        fixture.waitIdle(session);
    }

    void deleteInAnEmptyInputDropsThePromptAndNeverSends()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        m_writer->setRecentChatQuoteText(QStringLiteral("quoted"));
        auto *prompt = fixture.prompt(QStringLiteral("Explain"), QStringLiteral("Explain:"));
        m_writer->setAiprompt(prompt);
        show(session);
        // The first Backspace in the empty editor takes the prompt off, the second finds none.
        // Both leave the quote alone.
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QVERIFY(!m_writer->aiprompt());
        QCOMPARE(m_writer->recentChatQuoteText(), QStringLiteral("quoted"));
        QTest::keyClick(textView(), Qt::Key_Backspace);
        // Gives a request sent by mistake time to arrive. Checked right after the key press, a
        // count of 0 would prove nothing.
        QTest::qWait(200);
        QCOMPARE(sentCount(), 0);
        // Empty with a quote and no prompt: Return does nothing either.
        QTest::keyClick(textView(), Qt::Key_Return);
        QCOMPARE(textView()->toPlainText(), QString());
        QCOMPARE(m_writer->recentChatQuoteText(), QStringLiteral("quoted"));
        m_writer->setRecentChatQuoteText(QString());
    }

    // The button that may not send reads as disabled in both looks: its arrow is no bright white on dark.
    void theDisabledSendButtonLooksDisabled_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theDisabledSendButtonLooksDisabled()
    {
        QFETCH(bool, dark);
        AppPalette::apply(*qApp, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
        // The first flag says whether the button may send, the second whether the pointer is over
        // it. The button is built alone here, without an input around it.
        KSChatInputView::SendButtonView button(false, false, false, false);
        button.resize(button.sizeHint());
        const QImage shot = button.grab().toImage();
        // The centre is computed in widget coordinates, but the grabbed image is in device pixels.
        // Multiplying by the ratio keeps the sample on the arrow on a scaled screen too.
        const QColor arrow =
            shot.pixelColor(QPoint(button.width() / 2, button.height() / 2) * shot.devicePixelRatio());
        // Lightness runs from 0 to 255. On a dark background of 30, say, a pure white arrow would
        // differ by 225 and fail, while a dimmed one of 110 differs by 80 and passes.
        const QColor background = AppPalette::color(QStringLiteral("mac-bg-1"));
        // Light: a white arrow on a pale circle; dark: the arrow close to the background.
        QVERIFY2(qAbs(arrow.lightness() - background.lightness()) < 100,
                 qPrintable(arrow.name() + QLatin1Char(' ') + background.name()));
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }

    void anImageStillUploadingRefusesKeyAndButton()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        // The flag on the contact alone stands for a running upload; no image is needed to have
        // sending refused.
        m_writer->setRecentChatImageUploading(true);
        session->setInputDraft(QStringLiteral("look at this"));
        show(session);
        QCOMPARE(m_shown.input->sendButton()->imageName(), QStringLiteral("sendMsg_disable"));
        QTest::keyClick(textView(), Qt::Key_Return);
        QTest::mouseClick(m_shown.input->sendButton(), Qt::LeftButton);
        // A sent message would have emptied the draft, so the unchanged text shows that both the
        // key and the click were refused.
        QCOMPARE(session->inputDraft(), QStringLiteral("look at this"));
        QTest::qWait(200);
        QCOMPARE(sentCount(), 0);

        // Uploaded: both roads send again; the button logs its own event.
        m_writer->setRecentChatImageUploading(false);
        // The button follows the contact's flag at once, with no new text or window.
        QCOMPARE(m_shown.input->sendButton()->imageName(), QStringLiteral("sendMsg_nomal"));
        QTest::mouseClick(m_shown.input->sendButton(), Qt::LeftButton);
        QCOMPARE(session->inputDraft(), QString());
        QVERIFY(fixture.eventNames().contains(QStringLiteral("main_window_send_message")));
        // The click leaves the caret in the editor for the next message.
        QVERIFY(textView()->hasFocus());
        QTRY_COMPARE_WITH_TIMEOUT(sentCount(), 1, kWaitMs);
        fixture.waitIdle(session);
    }

    void typingAMentionOpensTheBotList()
    {
        AIDataChatGroup *group = fixture.group({m_writer, m_coder});
        AIDataChatSession *session = fixture.session(group);
        show(session);
        // A mention and a selected bot are put in beforehand, so that the check for forgotten
        // mentions at the end has something to see cleared.
        fixture.status->atRobots = {m_coder};
        fixture.status->setSelectedRobot(m_coder);
        type(QStringLiteral("hi @"));
        KSChatInputViewModel *model = m_shown.input->model();
        QVERIFY(model->showModelRobots());
        QVERIFY(fixture.status->isInputAnalyze());
        // The keyword is what follows the "@": empty right after it, "Wr" two characters later.
        QCOMPARE(model->searchKey(), QString());
        // The width depends on the font, so it is only compared with itself: above zero, and
        // larger after two more characters.
        const double width = fixture.status->inputTextLength();
        QVERIFY(width > 0);
        type(QStringLiteral("Wr"));
        QCOMPARE(model->searchKey(), QStringLiteral("Wr"));
        QVERIFY(fixture.status->inputTextLength() > width);
        // A list is shown: the arrows and Return are the list's, not the caret's or the draft's; Return
        // picks the highlighted bot, which takes the keyword's place.
        QTest::keyClick(textView(), Qt::Key_Down);
        QTest::keyClick(textView(), Qt::Key_Up);
        // "hi @Wr" has six characters, so 6 is the end of the text, where the caret stood before
        // the arrows.
        QCOMPARE(textView()->textCursor().position(), 6);
        QCOMPARE(session->inputDraft(), QStringLiteral("hi @Wr"));
        QTest::keyClick(textView(), Qt::Key_Return);
        // The "Wr" is replaced by the full name and a space follows. Return neither sent the
        // message nor broke the line.
        QTRY_COMPARE(session->inputDraft(), QStringLiteral("hi @Writer "));
        QCOMPARE(sentCount(), 0);
        // Text after the space that closes the mention is no keyword any more, so the list goes
        // and the analysis ends.
        type(QStringLiteral("zz"));
        QVERIFY(!model->showModelRobots());
        QVERIFY(!fixture.status->isInputAnalyze());

        // Emptied, the mentions are forgotten.
        textView()->selectAll();
        QTest::keyClick(textView(), Qt::Key_Backspace);
        QCOMPARE(session->inputDraft(), QString());
        QVERIFY(fixture.status->atRobots.isEmpty());
        QVERIFY(!fixture.status->selectedRobot());

        // With an image attached nothing is analysed.
        group->setRecentChatImageId(QStringLiteral("img-9"));
        // A non-empty image id on the contact is enough to count as an attached image, so neither
        // "@" nor "/" opens a list now.
        type(QStringLiteral("@"));
        QVERIFY(!model->showModelRobots());
        type(QStringLiteral(" /"));
        QVERIFY(!model->showPrompts());
        group->setRecentChatImageId(QString());
    }

    void aDropFromTheOtherWindowIsIgnored()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        QWidget sideBar;
        // The window's object name is what tells the input where a drop came from. The editor
        // inside only has to be a child; neither widget is ever shown.
        sideBar.setObjectName(QStringLiteral("orbelBar"));
        auto *otherEditor = new QWidget(&sideBar);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);

        NotificationCenter::shared().post(DroppedImage::notificationName(),
                                          QVariant::fromValue(DroppedImage{otherEditor, image}));
        // Any poster can put any payload under this name, so one that is not a DroppedImage must
        // be passed over.
        NotificationCenter::shared().post(DroppedImage::notificationName(), QStringLiteral("not a drop"));
        // Checking at once is enough: the accepted drop below is also seen directly after its
        // post.
        QVERIFY(!KSChatInputViewModel::hasAttachedImage(m_writer));

        NotificationCenter::shared().post(DroppedImage::notificationName(),
                                          QVariant::fromValue(DroppedImage{textView(), image}));
        QVERIFY(KSChatInputViewModel::hasAttachedImage(m_writer));
        // The image row shows above the editor, and the web-access switch would be off meanwhile.
        QTRY_VERIFY(m_shown.input->imageView() && m_shown.input->imageView()->isVisible());
        // The image counts as attached from the drop on, but its id is set only when the upload
        // has finished, hence the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(!m_writer->recentChatImageId().isEmpty(), kWaitMs);
        ContactAttachments::shared().clearRecentChatImage(m_writer);
        // The image row is removed altogether and not just hidden, so the pointer itself becomes
        // null.
        QTRY_VERIFY(!m_shown.input->imageView());
    }

    void aSideBarInputTakesDropsOnlyFromTheSideBar()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        // The reverse of the test before: the input now sits in the side bar, and the drop comes
        // from a widget named as the main window.
        show(session, ContentInViewType::orbel, QStringLiteral("orbelBar"));
        QWidget main;
        main.setObjectName(kMainWindow);
        auto *mainEditor = new QWidget(&main);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        NotificationCenter::shared().post(DroppedImage::notificationName(),
                                          QVariant::fromValue(DroppedImage{mainEditor, image}));
        QVERIFY(!KSChatInputViewModel::hasAttachedImage(m_writer));
        QVERIFY(m_shown.input->model()->takesDropFrom(QStringLiteral("orbelBar")));
        // An empty id, as for a source in a window without a name, matches no input and is
        // refused.
        QVERIFY(!m_shown.input->model()->takesDropFrom(QString()));
    }

    void transferredTextBecomesTheDraft()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        // The focus is moved away first. Otherwise the focus check at the end would hold even if
        // the transfer never moved it.
        m_shown.other->setFocus();
        // The payload is a list of a flag and the text. With the flag false the text is ignored,
        // and so is the bare string posted next, which is no list.
        NotificationCenter::shared().post(QStringLiteral("transferTextToOrbelName"),
                                          QVariantList{false, QStringLiteral("ignored")});
        NotificationCenter::shared().post(QStringLiteral("transferTextToOrbelName"), QStringLiteral("odd"));
        QCOMPARE(session->inputDraft(), QString());
        NotificationCenter::shared().post(QStringLiteral("transferTextToOrbelName"),
                                          QVariantList{true, QStringLiteral("Summarise this page")});
        QCOMPARE(session->inputDraft(), QStringLiteral("Summarise this page"));
        QCOMPARE(textView()->toPlainText(), QStringLiteral("Summarise this page"));
        QTRY_VERIFY(textView()->hasFocus());
        // Taken over, not typed: no list analysis ran.
        QVERIFY(!fixture.status->isInputAnalyze());
    }

    void theSlashKeyFocusesTheEditor()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        m_shown.other->setFocus();
        QTRY_VERIFY(m_shown.other->hasFocus());
        // The key goes to the other field and must act as a shortcut only: the editor gets the
        // focus but no "/" in its text.
        QTest::keyClick(m_shown.other, Qt::Key_Slash);
        QTRY_VERIFY(textView()->hasFocus());
        QCOMPARE(textView()->toPlainText(), QString());
        // Typed in the editor it is text.
        QTest::keyClick(textView(), Qt::Key_Slash);
        QCOMPARE(session->inputDraft(), QStringLiteral("/"));
        // No prompt picker is registered here: no list shows, and keys stay with the editor.
        QVERIFY(!m_shown.input->model()->isListShown());
    }

    void theHeaderNeedsAnApiConfigurationAndFollowsThePartner()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        show(session);
        QVERIFY(!m_shown.input->header());
        // Without a header an empty widget of fixed height takes its place. It has no accessor, so
        // it is found by its object name.
        const QWidget *gap = m_shown.input->findChild<QWidget *>(QStringLiteral("noHeader"));
        QVERIFY(gap);
        QCOMPARE(gap->height(), KSChatInputView::noHeaderHeight);

        fixture.addApiConfig();
        // A failed check returns from the test early, so the configuration is removed by a guard.
        // Left in the shared fixture, it would give the inputs of later tests a header.
        const auto withoutConfig = qScopeGuard([this] {
            fixture.user->removeApiConfigsObject(fixture.user->apiConfigs().constLast());
            fixture.chat.view()->saveData();
        });
        fixture.chat.view()->saveData();
        QVERIFY(m_shown.input->header());
        QCOMPARE(m_shown.input->header()->model()->contact(), m_writer);
        AIDataChatGroup *group = fixture.group({m_writer, m_coder});
        // The header must change its contact with the session's recipient while the same window
        // stays open.
        session->setChatRecipient(group);
        QCOMPARE(m_shown.input->header()->model()->contact(), group);
    }

    void aGroupDefaultBotIsStoredOnlyForAMember()
    {
        AIDataChatGroup *group = fixture.group({m_writer, m_coder});
        AIDataChatPeople *stranger = fixture.bot(QStringLiteral("Stranger"));
        // Saved beforehand, so that hasChanges() further down tells whether the new default bot
        // was saved too.
        fixture.chat.view()->saveData();
        // The choice is made in the input's own header (shown with an API configuration), its bot list open.
        fixture.addApiConfig();
        const auto withoutConfig = qScopeGuard(
            [this] { fixture.user->removeApiConfigsObject(fixture.user->apiConfigs().constLast()); });
        show(fixture.session(group));
        QVERIFY(m_shown.input->header());
        // The input stores a published bot only while its own header list is open, so the list is
        // opened before the choice.
        m_shown.input->header()->model()->setPicking(true);
        fixture.status->setDefaultRobot(m_coder);
        QCOMPARE(group->defaultRobotId(), m_coder->id());
        QVERIFY(!group->hasChanges());
        // The bot is published in the same way but is no member of the group, so the stored id
        // stays the coder's.
        fixture.status->setDefaultRobot(stranger);
        QCOMPARE(group->defaultRobotId(), m_coder->id());

        // A bot published by another input (here the side bar's, its list closed) changes nothing stored.
        cleanup();
        show(fixture.session(group), ContentInViewType::orbel, QStringLiteral("orbelBar"));
        // The writer is a member and would be accepted from an open list. That the id stays the
        // coder's is due to the closed list alone.
        fixture.status->setDefaultRobot(m_writer);
        QCOMPARE(group->defaultRobotId(), m_coder->id());
    }

    void theStopViewShowsOnlyWhileBusy()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        // Stands outside the shown window and is tied to it only through the session. It must
        // therefore react to the status alone.
        KSChatInputView::KSChatInputStopSendView stop(session, nullptr, fixture.context.get());
        stop.show();
        QCOMPARE(stop.opacity(), 0.0);
        // At opacity 0 the view is still shown and keeps its 32 pixels of height, so it has to let
        // clicks through to what lies below.
        QVERIFY(stop.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(stop.sizeHint().height() == 32);
        for (const QString &state :
             {QStringLiteral("sending"), QStringLiteral("sendComplete"), QStringLiteral("waitReceive"),
              QStringLiteral("receiving"), QStringLiteral("receiveComplete")}) {
            session->setChatStatus(state);
            QCOMPARE(stop.opacity(), 1.0);
        }
        session->setChatStatus(QStringLiteral("none"));
        QCOMPARE(stop.opacity(), 0.0);

        // A real answer, paused after its first piece: the click stops it, reports it and logs the cancel.
        const QByteArray first =
            ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("Partial"), false);
        // The body is split where the first piece ends, and the rest is held back for 5,000 ms.
        // That leaves time to click while the answer is under way.
        fixture.chat.streamScenario(
            first + ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral(" rest"), true),
            {int(first.size())}, 5000);
        session->setInputDraft(QStringLiteral("a long story"));
        show(session);
        QTest::keyClick(textView(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(session->chatStatus(), ChatStatus::receiving, kWaitMs);
        // Both the status and the answer's id are awaited before the click, so that the stop meets
        // an answer that is really running.
        QTRY_VERIFY_WITH_TIMEOUT(!session->myAipCid().isEmpty(), kWaitMs);
        QCOMPARE(stop.opacity(), 1.0);
        QTest::mouseClick(&stop, Qt::LeftButton);
        // The click resets the status at once. The report to the service is a request of its own
        // and is polled for at the end.
        QCOMPARE(session->chatStatus(), ChatStatus::none);
        QCOMPARE(stop.opacity(), 0.0);
        QVERIFY(fixture.eventNames().contains(QStringLiteral("Chat_cancel")));
        fixture.waitIdle(session);
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.chat.fake.requestsTo(QStringLiteral("/v1/completion/mark-user-stop")).size(), 1, kWaitMs);
    }

    // The input at the main window's width, empty, over the limit, and busy under "Stop generating", in
    // both looks (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        // The lambda runs once for each look. A failed check inside it returns from the lambda
        // only, not from the test function.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // With an API configuration the header shows above the box, as in the program.
            if (!fixture.user->apiConfig())
                fixture.addApiConfig();
            for (const char *state : {"empty", "over-limit", "busy"}) {
                AIDataChatSession *session = fixture.session(m_writer);
                if (qstrcmp(state, "over-limit") == 0) {
                    // The sentence has 57 characters with its space, so 120 copies make 6,840, cut
                    // to 6,000. The 12 characters of the prompt then bring the sum to 6,012, over
                    // the limit.
                    session->setInputDraft(
                        QStringLiteral("Please rewrite the following text so that it reads well. ")
                            .repeated(120)
                            .left(6000));
                    m_writer->setAiprompt(
                        fixture.prompt(QStringLiteral("Polish"), QStringLiteral("Polish this:")));
                } else if (qstrcmp(state, "busy") == 0) {
                    session->setInputDraft(QStringLiteral("And what about the second chapter?"));
                    // The busy state is only set, not reached by sending, so the picture does not
                    // depend on an answer's timing.
                    session->setChatStatus(QStringLiteral("receiving"));
                }
                QWidget page;
                page.setObjectName(QStringLiteral("page"));
                // The rule names the page by its object name, so the background does not spread to
                // the widgets inside it.
                ThemedStyleSheet::apply(&page, QStringLiteral("QWidget#page { background: @mac-bg-light; }"));
                page.setFixedWidth(640);
                auto *layout = new QVBoxLayout(&page);
                layout->setContentsMargins(20, 12, 20, 20);
                layout->setSpacing(12);
                // The layout makes the page the parent of both widgets, and the page lives on the
                // stack. They are deleted with it at the end of each round.
                auto *stop =
                    new KSChatInputView::KSChatInputStopSendView(session, nullptr, fixture.context.get());
                layout->addWidget(stop, 0, Qt::AlignHCenter);
                auto *input = new KSChatInputView(ContentInViewType::main, fixture.user, session, m_writer,
                                                  fixture.environment());
                layout->addWidget(input);
                page.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                QTest::qWait(50);
                QVERIFY(page.grab().save(
                    dir.filePath(QStringLiteral("chat-input-%1-%2.png").arg(QLatin1String(state), look))));
                // The bot is the same in each round: a prompt left on it would show in the next
                // picture.
                session->setChatStatus(QStringLiteral("none"));
                m_writer->setAiprompt(nullptr);
            }

            // The send button refused, at rest, under the pointer ...
            QWidget strip;
            strip.setObjectName(QStringLiteral("strip"));
            ThemedStyleSheet::apply(&strip, QStringLiteral("QWidget#strip { background: @mac-bg-dark; }"));
            auto *row = new QHBoxLayout(&strip);
            for (const auto &[abled, hover] :
                 {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}})
                row->addWidget(new KSChatInputView::SendButtonView(abled, hover, false, false));
            // ... and reached by Tab.
            auto *focused = new KSChatInputView::SendButtonView(true, false, false, false);
            row->addWidget(focused);
            strip.show();
            strip.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&strip));
            // The focus is given with the reason a real Tab press has, since a widget may draw
            // itself differently for keyboard focus. The window must be active first, or the
            // button would not get the focus.
            focused->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(focused->hasFocus());
            QVERIFY(strip.grab().save(dir.filePath(QStringLiteral("send-button-%1.png").arg(look))));
        });
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc below is included because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_KSChatInputView)
#include "tst_KSChatInputView.moc"
