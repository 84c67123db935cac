/*
 * Runs the real main window over a temporary store and works it with mouse and keys, checking
 * selection, bot editor, history, renaming and deleting. SeamedHome registers the shell's views
 * and fills the store in its constructor; show() then builds the window, so a test can still add
 * data in between. A click in the list changes the shared selection, the right pane follows it
 * with a chat screen, and that screen's button opens the history layer. Much of this happens
 * through the event loop, hence the many QTRY checks.
 */
#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"

#include "Models/Home/KSAppHomeViewChatRightModel.h"
#include "Models/Sidebar/SideBarHistoryModel.h"
#include "Shell/HomeChatSeams.h"
#include "Store/Entities/AIApiConfig.h"
#include "Models/Bots/KSAddRobotViewModel.h"
#include "Views/Bots/KSAddRobotView.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Chat/Header/KSChatViewTopView.h"
#include "Views/Chat/KSChatView.h"
#include "Views/Home/ChatPeopleList.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewChat.h"
#include "Views/Home/KSAppHomeViewChatLeft.h"
#include "Views/Home/KSAppHomeViewChatRight.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/PeopleListCell.h"
#include "Views/Sidebar/History/HistoryEditView.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"
#include "Views/Sidebar/History/SideBarHistoryViewClosePanel.h"
#include "Views/Sidebar/History/SideBarHistoryViewHistoryCellView.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// The real main window over a temporary store, with the shell's chats list and history in its seams: a
// pinned group, and a bot with an older and an open conversation.
struct SeamedHome
{
    // The seams are installed before show() creates the window that uses them.
    SeamedHome()
    {
        HomeChatSeams::install();
        store.user->setDefault(true);
        store.user->addApiConfigsObject(store.view()->insert<AIApiConfig>());
        group = store.group(QStringLiteral("Group Chat"), 40, 1);
        group->setTop(true);
        bot = store.bot(QStringLiteral("Writer"), 30, 1);
        // Times are in seconds and 86400 is one day: "Cover letter" starts three days ago with its
        // message one day ago, while "Draft" starts an hour ago. The history is therefore expected
        // to list "Draft" first.
        const double now = Store::now();
        older = store.session(bot, now - 3 * 86400, now - 86400);
        older->setName(QStringLiteral("Cover letter"));
        store.message(older, QStringLiteral("Dear hiring team, I am writing to apply for the position."),
                      now - 86400);
        open = store.session(bot, now - 3600);
        open->setName(QStringLiteral("Draft"));
        // The bot refers to its current conversation by id. This is what makes a click on the bot
        // open "Draft", and it has to change when that conversation is deleted.
        bot->setChatSessionId(open->id());
        store.message(open, QStringLiteral("Day two: the tram in the morning, then the river walk."),
                      now - 3600);
        store.save();
    }
    // Puts the global registry back to its defaults, so that no registration leaks into the next
    // test. The members are destroyed after this body has run.
    ~SeamedHome() { HomeViewSeams::shared() = HomeViewSeams(); }

    // Valid only after show(), since the window is null until then; the same goes for list() and
    // history().
    KSAppHomeViewChatRight *pane() const { return window->homeView()->chatTab()->right(); }
    // Null when the left column holds some other widget, which is how a test notices that the
    // shell's list was not plugged in.
    ChatPeopleList *list() const
    {
        return qobject_cast<ChatPeopleList *>(window->homeView()->chatTab()->left()->peopleList());
    }
    // Null as long as the layer contains no history view, so callers wait for it.
    SideBarHistoryView *history() const { return pane()->historyLayer()->findChild<SideBarHistoryView *>(); }

    void show()
    {
        window = std::make_unique<KSAppHomeWindow>(store.controller, nullptr, store.selection);
        window->resize(KSAppHomeWindow::defaultWidth, KSAppHomeWindow::defaultHeight);
        window->show();
        // Ends the whole program, because the mouse and focus steps that follow make no sense
        // without an exposed window.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was not shown");
    }

    // Chooses the bot in the chats list and opens its history with the chat screen's History button.
    void openHistoryOfTheBot()
    {
        QVERIFY(list());
        // After the list's first selection, which would choose again.
        QTRY_COMPARE(store.selection.selectedContact(TabIndex::chat), group);
        QTest::mouseClick(list()->cellFor(bot), Qt::LeftButton);
        // The chat screen replaces the pane's content some time after the click, so the pane is
        // asked again on each try.
        QTRY_VERIFY(qobject_cast<KSChatView *>(pane()->contentView()));
        QTest::mouseClick(qobject_cast<KSChatView *>(pane()->contentView())->topView()->historyButton(),
                          Qt::LeftButton);
        // The view can exist before its rows do, so the wait covers both.
        QTRY_VERIFY(history() && history()->cellFor(open));
        // Lets the layer finish its animation; a click sent earlier could be aimed at a row that
        // is still moving.
        QTest::qWait(ModalViewContainer::animationMs + 50);
    }

    // Members are destroyed in reverse order: the window, declared last, goes first, while the
    // store and the entities it shows still exist. The raw entity pointers own nothing.
    ChatStoreFixture store;
    AIDataChatGroup *group = nullptr;
    AIDataChatPeople *bot = nullptr;
    AIDataChatSession *older = nullptr;
    AIDataChatSession *open = nullptr;
    std::unique_ptr<KSAppHomeWindow> window;
};
} // namespace

// The chats list and the conversation history as the shell plugs them into the real main window: the
// list chooses, the pane's history renames and deletes through its dialogs.
class tst_HomeChatSeams : public QObject
{
    Q_OBJECT
    using Cell = SideBarHistoryView::HistoryCellView;

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    // The chat screens' page goes before the application does.
    void cleanupTestCase() { ChatWebModel::releasePages(); }
    // Each test starts in the light look, whatever look an earlier one left behind.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void listChoosesTheChatOfThePane()
    {
        SeamedHome home;
        home.show();
        QVERIFY(home.list());
        // The entries mix section headings with row names: the group stands under "Pinned" because
        // of setTop(true), and the bot under "Recent".
        QCOMPARE(home.list()->shownEntries(),
                 (QStringList{QStringLiteral("Pinned"), QStringLiteral("Group Chat"),
                              QStringLiteral("Recent"), QStringLiteral("Writer")}));
        // Nothing has been clicked yet: the list selects its first row by itself, a little after
        // the window appears.
        QTRY_COMPARE(home.store.selection.selectedContact(TabIndex::chat), home.group);
        QVERIFY(home.pane()->showsPlaceholder()); // the group has no conversation yet

        QTest::mouseClick(home.list()->cellFor(home.bot), Qt::LeftButton);
        // The selection has to change within the click itself, while the pane's content may follow
        // later.
        QCOMPARE(home.store.selection.selectedContact(TabIndex::chat), home.bot);
        QTRY_VERIFY(!home.pane()->showsPlaceholder());
        QCOMPARE(home.pane()->model().content()->session, home.open);
        // The pane shows the chat screen of that conversation.
        auto *chat = qobject_cast<KSChatView *>(home.pane()->contentView());
        QVERIFY(chat);
        QCOMPARE(chat->topView()->model()->session(), home.open);
        QCOMPARE(chat->topView()->model()->contact(), home.bot);
    }

    // The new-bot button and a row's edit open the bot editor as window-modal sheets; its close takes
    // each down.
    void botEditorSheets()
    {
        SeamedHome home;
        // Must be set before the editors open and cleared before home is destroyed, because it
        // points into home's store.
        PersistenceController::setShared(&home.store.controller);
        home.show();
        KSAppHomeViewChat *chats = home.window->homeView()->chatTab();
        chats->setShowAddRobot(true);
        QVERIFY(chats->showAddRobot());
        // The new-bot editor is searched for from the window, the edit sheet further down from its
        // row, as each hangs below the widget that opened it.
        auto *created = home.window->findChild<KSAddRobotView *>();
        QVERIFY(created);
        QVERIFY(!created->model()->isEdit());
        QCOMPARE(created->window()->windowModality(), Qt::WindowModal);
        created->closeButton()->click();
        QTRY_VERIFY(!chats->showAddRobot());

        // The rows are built after the window is shown, so an early search would find none.
        QTRY_VERIFY(home.list() && !home.list()->findChildren<PeopleListCell *>().isEmpty());
        PeopleListCell *row = nullptr;
        for (PeopleListCell *cell : home.list()->findChildren<PeopleListCell *>())
            if (cell->contact() == home.bot)
                row = cell;
        QVERIFY(row);
        row->setShowEditRobot(true);
        QVERIFY(row->showEditRobot());
        auto *edited = row->findChild<KSAddRobotView *>();
        QVERIFY(edited);
        // The sheet must edit the same bot object as the row, not just one of the same name.
        QCOMPARE(edited->model()->bot(), home.bot);
        // The first sheet was dismissed with the close button, this one with Cancel, so both ways
        // out are covered.
        edited->cancelButton()->click();
        QTRY_VERIFY(!row->showEditRobot());
        PersistenceController::setShared(nullptr);
    }

    void historyRenamesAndDeletesThroughThePane()
    {
        SeamedHome home;
        home.show();
        home.openHistoryOfTheBot();
        KSAppHomeViewChatRight *pane = home.pane();
        QCOMPARE(home.history()->model()->sessionList(), (QList<AIDataChatSession *>{home.open, home.older}));

        // Rename: the row's edit button, the dialog with the name, typed text and Return.
        QTest::mouseClick(home.history()->cellFor(home.open)->closePanel()->editButton(), Qt::LeftButton);
        QTRY_VERIFY(pane->renameLayer()->isPresented());
        auto *rename = pane->renameLayer()->findChild<HistoryEditView *>();
        QVERIFY(rename);
        // The dialog starts with the present name, which shows that it was opened for the right
        // conversation.
        QCOMPARE(rename->title(), QStringLiteral("Draft"));
        QTRY_VERIFY(rename->field()->field()->hasFocus());
        // Typed text replaces a selection; without this the old name "Draft" would remain in the
        // field next to the new one.
        rename->field()->field()->selectAll();
        QTest::keyClicks(rename->field()->field(), QStringLiteral("Trip plans"));
        QTest::keyClick(rename->field()->field(), Qt::Key_Return);
        // Read without waiting: Return has to store the name and close the dialog before
        // keyClick() comes back.
        QCOMPARE(home.open->name(), QStringLiteral("Trip plans"));
        QVERIFY(home.open->nameEdited());
        QVERIFY(!pane->renameLayer()->isPresented());
        // Only the dialog closes; the history stays open below it and its row shows the new name.
        QVERIFY(pane->historyLayer()->isPresented());
        QCOMPARE(home.history()->cellFor(home.open)->nameText(), QStringLiteral("Trip plans"));

        // Delete: the row's delete button, the confirmation's Delete; the bot's other conversation opens.
        QTest::mouseClick(home.history()->cellFor(home.open)->closePanel()->deleteButton(), Qt::LeftButton);
        // The button is found by its object name, and its presence also shows that the
        // confirmation has been built.
        QTRY_VERIFY(pane->deleteLayer()->findChild<QPushButton *>(QStringLiteral("delete")));
        QTest::mouseClick(pane->deleteLayer()->findChild<QPushButton *>(QStringLiteral("delete")),
                          Qt::LeftButton);
        QVERIFY(!pane->deleteLayer()->isPresented());
        QTRY_COMPARE(home.history()->model()->sessionList(), QList<AIDataChatSession *>{home.older});
        // The bot's reference moves from the deleted conversation to the one that is left, so it
        // does not keep the id of a conversation that is gone.
        QCOMPARE(home.bot->chatSessionId(), home.older->id());
        // Asks the context as well as the list's model: of the bot's two conversations one must
        // remain, so the deleted one is gone as an entity and not merely hidden.
        QCOMPARE(home.store.view()
                     ->fetch<AIDataChatSession>(Predicate::eq(QStringLiteral("chatRecipient"), home.bot))
                     .size(),
                 1);
        // The cast is repeated on every try because the content view may be swapped meanwhile, and
        // the first half guards the second against null.
        QTRY_VERIFY(qobject_cast<KSChatView *>(pane->contentView()) &&
                    qobject_cast<KSChatView *>(pane->contentView())->topView()->model()->session() ==
                        home.older);
    }

    // The main window with the chats list and the history open, and with the rename dialog, in both looks
    // (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        // The lambda runs once per look with a fresh SeamedHome, so renames or open layers do not
        // carry over from one look to the next.
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            SeamedHome home;
            const QStringList names{QStringLiteral("Translator"), QStringLiteral("Travel planner"),
                                    QStringLiteral("Code reviewer")};
            // Passes 10, 9 and 8 for the three extra bots, below the 30 given to "Writer" and the
            // 40 given to the group.
            for (int i = 0; i < names.size(); ++i)
                home.store.bot(names[i], 10 - i, 1)
                    ->setGreeting(QStringLiteral("Hello! How can I help you today?"));
            // The constructor saved before these bots existed, so they need a save of their own
            // ahead of show().
            home.store.save();
            home.show();
            home.openHistoryOfTheBot();
            Cell *hovered = home.history()->cellFor(home.older);
            QTest::mouseMove(home.window.get(), QPoint(1, 1)); // the pointer enters the row anew in each look
            QTest::mouseMove(hovered, QPoint(30, 40));
            // The row's buttons appear on hover, and both the picture and the click on edit need
            // them shown.
            QTRY_VERIFY(hovered->closePanel()->isShown());
            // The look's name goes into the file name, so the looks do not overwrite each other,
            // and a picture that cannot be written fails the test.
            QVERIFY(home.window->grab().save(dir.filePath(QStringLiteral("home-history-%1.png").arg(look))));

            QTest::mouseClick(hovered->closePanel()->editButton(), Qt::LeftButton);
            QTRY_VERIFY(home.pane()->renameLayer()->isPresented());
            auto *rename = home.pane()->renameLayer()->findChild<HistoryEditView *>();
            QTRY_VERIFY(rename->field()->field()->hasFocus());
            QTRY_COMPARE(home.pane()->renameLayer()->sheetProgress(), 1.0); // the sheet has slid in
            QVERIFY(home.window->grab().save(
                dir.filePath(QStringLiteral("home-history-rename-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_HomeChatSeams)
#include "tst_HomeChatSeams.moc"
