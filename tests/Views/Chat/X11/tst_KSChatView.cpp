// The main window's chat screen on a real chat page under Xvfb: the cleared-context notice, the repair of
// a session left busy, the split that keeps the transcript, and the top bar's actions.
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "ScreenshotLooks.h"
#include "TranscriptFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Core/Chat/ChatStatus.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Views/Chat/KSChatView.h"
#include "Views/Chat/Transcript/KSChatWebView.h"
#include "Models/Chat/KSChatViewModel.h"
#include "Views/Chat/Header/KSChatViewTopView.h"
#include "Models/Home/ChatRightData.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Buttons/ContentButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// The cases share one fixture, f, which nothing here resets between them, so bots and sessions
// pile up and each case makes its own. A case usually stores its messages, calls saveData() and
// then gets an exposed view from show(). Analytics event names reach m_events through an observer
// that lives from initTestCase() to cleanupTestCase(). What the page shows is read by running
// script in ChatWebModel::mainWebModel().
class tst_KSChatView : public QObject
{
    Q_OBJECT

    TranscriptFixture f;
    // Each view gets a pointer to this one object, so its state carries over from case to case;
    // topBar() therefore sets showHistory itself before relying on it.
    ChatRightData m_rightData;
    QStringList m_events;
    // The handle addObserver() returned; removeObserver() needs it at the end.
    int m_observer = 0;

    // Returns null if the window is not exposed in time, so callers check the result with QVERIFY
    // before using it. QVERIFY itself cannot stand in here, because it returns without a value.
    // The caller owns the view, which goes away at the end of the caller's scope.
    std::unique_ptr<KSChatView> show(AIDataChatSession *session, AIDataContact *contact, int height = 700)
    {
        auto view = std::make_unique<KSChatView>(f.chat.actions.get(), nullptr, session, contact, nullptr,
                                                 &m_rightData);
        view->resize(800, height);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first widget is built; QApplication takes ownership of the style.
        QApplication::setStyle(new AppStyle);
        QVERIFY(f.start(false));
        // The lambda captures this, so the observer must be removed while the test object still
        // lives. Only the name is kept; the event's parameters are dropped.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { m_events.append(name); });
    }
    void cleanupTestCase()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        // Done here because the application object still exists during cleanupTestCase().
        ChatWebModel::releasePages();
    }
    // Runs before each test function and each data row, so event counts start from zero every
    // time.
    void init() { m_events.clear(); }

    void clearedContextNotice_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QList<int>>("formats"); // the shown session's messages by messageFormat
        QTest::addColumn<bool>("shown");
        QTest::newRow("an only, empty session") << false << 1 << QList<int>{} << false;
        QTest::newRow("a second, empty session") << false << 2 << QList<int>{} << true;
        QTest::newRow("a bot's session with one message") << false << 2 << QList<int>{1} << false;
        QTest::newRow("a group session holding its greeting") << true << 2 << QList<int>{1} << true;
        QTest::newRow("a group session holding a question") << true << 2 << QList<int>{0} << false;
        QTest::newRow("a group session after the first question") << true << 2 << QList<int>{1, 0} << false;
    }
    void clearedContextNotice()
    {
        QFETCH(bool, group);
        QFETCH(int, sessions);
        QFETCH(QList<int>, formats);
        QFETCH(bool, shown);
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        // The two pointer types have no common type of their own, so one branch is cast to the
        // base for the conditional to compile.
        AIDataContact *contact = group ? static_cast<AIDataContact *>(f.chat.group({bot})) : bot;
        AIDataChatSession *session = nullptr;
        // The last session made is the one tested. With sessions at 2 the first one merely gives
        // the contact an earlier chat; with 1 there is none, and the notice is not expected.
        for (int i = 0; i < sessions; ++i)
            session = f.session(contact);
        // Every message is made the same way and differs by format alone. One message of format 1
        // hides the notice for a bot but not for a group, while {1, 0} hides it for the group too.
        for (int format : formats)
            f.question(session, QStringLiteral("hello"))->setMessageFormat(format);
        // The rule is asked directly, with no view or page; noticeFollowsMessages() covers the
        // label on screen.
        QCOMPARE(KSChatViewModel::showsClearedContextNotice(session, contact), shown);
    }

    // The notice on screen follows the messages: the first question hides it.
    void noticeFollowsMessages()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        // This session is never shown. Without it the next one would be the bot's only session,
        // and the notice would not appear.
        f.session(bot);
        AIDataChatSession *session = f.session(bot);
        auto view = show(session, bot);
        QVERIFY(view);
        QVERIFY(view->notice()->isVisible());
        QCOMPARE(view->notice()->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
                 QStringLiteral("The previous context is cleared, you can now start a new chat."));
        f.question(session, QStringLiteral("hello"));
        f.view()->saveData();
        // Polled, because the view may learn of the stored message only once the event loop runs.
        QTRY_VERIFY(!view->notice()->isVisible());
    }

    // A busy state with no request behind it is repaired when the view shows; a running request's is not.
    void staleStatusRepairedOnShow()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        AIDataChatSession *stale = f.session(bot);
        f.question(stale, QStringLiteral("hello"));
        // An empty answer still waiting for its text: what a request leaves behind when nothing
        // finishes it.
        AIDataChatMessage *waiting = f.answer(stale, QString(), bot, ChatStatus::waitReceive);
        stale->setChatStatus(ChatStatus::receiving);
        f.view()->saveData();
        {
            // The inner scope destroys this view before the second half builds its own.
            auto view = show(stale, bot);
            QVERIFY(view);
            // Compared without polling, so the repair must be done by the time show() returns.
            QCOMPARE(stale->chatStatus(), ChatStatus::none);
            // The waiting answer is turned into an error along with the session's status.
            QVERIFY(waiting->isError());
        }

        AIDataChatSession *running = f.session(bot);
        f.chat.streamScenario(ChatEngineFixture::piece(QStringLiteral("gpt-3.5"), QStringLiteral("Hi"), true),
                              {}, 0, 3000);
        f.chat.engine->send(f.chat.request(running, QStringLiteral("hello"), {bot}));
        // The view must not show before the engine lists the session, or the running request would
        // look just like the stale one.
        QTRY_VERIFY(f.chat.engine->currentSessions().contains(running->id()));
        // The same status as the stale session had; here the engine's currentSessions() holds the
        // id, so it has to survive the show.
        running->setChatStatus(ChatStatus::receiving);
        {
            auto view = show(running, bot);
            QVERIFY(view);
            QCOMPARE(running->chatStatus(), ChatStatus::receiving);
        }
        // Lets the request end inside this case, so that it does not run on into the next one. The
        // limit is longer than the macro's usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!f.chat.engine->currentSessions().contains(running->id()), 15000);
    }

    // A window opening on the chat puts the caret into the message, even when a button comes first in
    // the Tab order; a text field the user is already in keeps the focus.
    void inputTakesTheFocusWhenShown_data()
    {
        QTest::addColumn<bool>("fieldFocused");
        QTest::newRow("a button first in the Tab order") << false;
        QTest::newRow("a search field holding the focus") << true;
    }
    void inputTakesTheFocusWhenShown()
    {
        QFETCH(bool, fieldFocused);
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        AIDataChatSession *session = f.session(bot);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("New bot"), &window);
        auto *field = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        // Asked for before the window is shown; Qt remembers it and gives the field the focus when
        // the window becomes active.
        if (fieldFocused)
            field->setFocus();
        auto *view = new KSChatView(f.chat.actions.get(), nullptr, session, bot, nullptr, &m_rightData);
        // An explicitly hidden child stays hidden when its window is shown, so the later
        // view->show() is the moment under test.
        view->hide();
        layout->addWidget(view);
        window.resize(800, 760);
        window.show();
        // Exposure is not enough here: QApplication::focusWidget() is null until a window of the
        // program is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *editorText = view->inputView()->editorController()->textView();
        view->show();
        QWidget *expected = fieldFocused ? static_cast<QWidget *>(field) : editorText;
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        // The keys go to whichever widget holds the focus, and the text read back shows that
        // typing really lands there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hi there"));
        QCOMPARE(fieldFocused ? field->text() : view->inputView()->editorController()->textView()->toPlainText(),
                 QStringLiteral("hi there"));
    }

    // However far the input pane is dragged up, the transcript keeps the height less 600.
    void splitKeepsTheTranscript()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        AIDataChatSession *session = f.session(bot);
        auto view = show(session, bot, 1000);
        QVERIFY(view);
        QVERIFY(view->inputView());
        // Asks for no height at all for the upper pane; the splitter raises that to the least it
        // allows, 1000 - 600 = 400.
        view->splitView()->setSizes({0, 1000});
        QTRY_VERIFY(view->upperPane()->height() >= 400);
        // The upper bound shows that the drag took effect and that the pane did not simply keep
        // its former height.
        QVERIFY(view->upperPane()->height() < 500);
        // The stop view stays 12 points above the transcript's foot.
        QCOMPARE(view->stopView()->geometry().bottom() + 1,
                 view->upperPane()->height() - KSChatView::stopViewBottom);
    }

    // Scrolled to its end, a long answer ends above "Stop generating", which covers none of it.
    void theStopButtonCoversNoAnswer()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        AIDataChatSession *session = f.session(bot);
        f.question(session, QStringLiteral("A long list, please"));
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines.append(QStringLiteral("%1. line of the answer").arg(i));
        f.answer(session, lines.join(QStringLiteral("\n\n")), bot);
        f.view()->saveData();
        auto view = show(session, bot, 700);
        QVERIFY(view);
        WebModel *page = ChatWebModel::mainWebModel();
        // One question and one answer make two messages; measuring earlier could take the question
        // for the last one.
        QTRY_VERIFY(runJs(page, QStringLiteral("document.querySelectorAll('.msg').length >= 2")).toBool());
        // The page must really overflow. If everything fitted, the scroll would do nothing and the
        // check below would prove little.
        QTRY_VERIFY(runJs(page, QStringLiteral("document.body.scrollHeight > innerHeight")).toBool());
        // Each run scrolls to the end again before measuring, so text laid out since the last run
        // is counted. The result is relative to the top of the visible page, not of the whole
        // document.
        const QString lastBottom = QStringLiteral(
            "(() => { window.scrollTo(0, document.documentElement.scrollHeight);"
            "const all = document.querySelectorAll('.msg');"
            "return all[all.length - 1].getBoundingClientRect().bottom; })()");
        QTRY_VERIFY(runJs(page, lastBottom).toDouble() > 0);
        QTest::qWait(200); // the scroll settles
        const double bottom = runJs(page, lastBottom).toDouble();
        // The script measures from the web view's top and the button from the pane's, so the
        // page's offset is added. With the page 50 down and the answer ending at 500, the button
        // may start no higher than 550.
        const QPoint pageTop = view->webView()->mapTo(view->upperPane(), QPoint());
        QVERIFY2(pageTop.y() + bottom <= view->stopView()->geometry().top(),
                 qPrintable(QStringLiteral("answer ends at %1, the button starts at %2")
                                .arg(pageTop.y() + bottom)
                                .arg(view->stopView()->geometry().top())));
    }

    // One walk through the bar whose steps build on each other: the session starts empty, so New
    // chat is disabled, and it opens only after a message is saved. The event counts run from
    // init() until the list is cleared for the group.
    void topBar()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Writer"));
        AIDataChatSession *session = f.session(bot);
        auto view = show(session, bot);
        QVERIFY(view);
        KSChatViewTopView *bar = view->topView();
        QCOMPARE(bar->nameLabel()->text(), QStringLiteral("Writer"));
        QVERIFY(!bar->newChatButton()->isEnabled());

        // History tapped twice stays shown and logs twice.
        m_rightData.setShowHistory(false);
        QTest::mouseClick(bar->historyButton(), Qt::LeftButton);
        QTest::mouseClick(bar->historyButton(), Qt::LeftButton);
        QVERIFY(m_rightData.showHistory());
        QCOMPARE(m_events.count(QStringLiteral("orbelbar_open_session_history")), 2);

        // A bot's avatar toggles its profile; New chat starts a session once there is a message.
        QTest::mouseClick(bar->avatarButton(), Qt::LeftButton, {}, QPoint(15, 15));
        QVERIFY(bar->model()->showProfilePopverView());
        QCOMPARE(m_events.count(QStringLiteral("Chat_show_profile")), 1);
        f.question(session, QStringLiteral("hello"));
        f.view()->saveData();
        QTRY_VERIFY(bar->newChatButton()->isEnabled());
        QTest::mouseClick(bar->newChatButton(), Qt::LeftButton);
        // The session made above and the one New chat has just added.
        QCOMPARE(bot->sessions().size(), 2);
        // A second session is not enough: the bot's current session must have moved away from the
        // one on screen.
        QVERIFY(bot->chatSessionId() != session->id());
        QVERIFY(m_events.contains(QStringLiteral("orbelbar_new_chat")));

        // A group chat's avatar does nothing.
        AIDataChatGroup *group = f.chat.group({bot});
        auto groupView = show(f.session(group), group);
        QVERIFY(groupView);
        // Cleared after the group view is up, so events logged while showing it do not count and
        // the empty list below speaks for the click alone.
        m_events.clear();
        QTest::mouseClick(groupView->topView()->avatarButton(), Qt::LeftButton, {}, QPoint(15, 15));
        QVERIFY(!groupView->topView()->model()->showProfilePopverView());
        QVERIFY(m_events.isEmpty());
    }

    void screenshots()
    {
        AIDataChatPeople *bot = f.bot(QStringLiteral("Travel planner"));
        f.session(bot);
        AIDataChatSession *session = f.session(bot);
        f.question(session, QStringLiteral("Three ideas for a rainy Sunday in Lisbon?"));
        f.answer(session,
                 QStringLiteral("1. **Tile museum**, 2. a tram ride on line 28, 3. pastries in Belém."), bot);
        f.view()->saveData();
        // A QVERIFY that fails in here leaves just this call of the lambda; the failure is still
        // recorded for the whole test.
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            auto view = show(session, bot, 700);
            QVERIFY(view);
            QTRY_VERIFY(
                runJs(ChatWebModel::mainWebModel(), QStringLiteral("typeof window.chatBridge === 'function'"))
                    .toBool());
            // A loaded bridge does not mean a painted page, so the grab is given a fixed delay.
            QTest::qWait(500);
            QVERIFY(view->grab().save(dir.filePath(QStringLiteral("chat-view-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_KSChatView)
#include "tst_KSChatView.moc"
