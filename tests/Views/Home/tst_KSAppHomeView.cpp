/*
 * Drives the home view, its chats tab and the main window over the real store that HomeFixture
 * opens once for all tests. Notifications, clicks and saves go in, and the tests read the
 * resulting tab, user, texts and windows back from the widgets. HomeViewSeams lets a test put
 * plain widgets or flags in place of the people list, the bots tab, the editor and the ask window.
 * A seam has to be set before the view that uses it is made, and cleanup() puts the defaults back
 * after each test. The store and the dispatch are shared, so users and selections can outlast the
 * test that made them.
 */
#include "HomeFixture.h"
#include "ScreenshotLooks.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "App/GlobalStatus.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewChat.h"
#include "Views/Home/KSAppHomeViewChatLeft.h"
#include "Views/Home/KSAppHomeViewChatRight.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/QuickAskButton.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<TabIndex>)

// The home view and its chats tab over a real store: tabs and notifications, the current user, the left
// column's buttons and hot-key text.
class tst_KSAppHomeView : public QObject
{
    Q_OBJECT

    HomeFixture home;

    // Gives each test a view of its own over the shared store. The pointer owns it, so the view
    // also goes when a failed check returns early. The store is dereferenced here, so home.start()
    // must have succeeded.
    std::unique_ptr<KSAppHomeView> homeView()
    {
        return std::make_unique<KSAppHomeView>(*home.store, home.actions.get(), home.dispatch);
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, which could not run without the store.
    void initTestCase() { QVERIFY(home.start()); }
    // Runs after failed tests as well. The seams often capture a test's local variables by
    // reference, so one left in place would point at variables that are gone.
    void cleanup() { HomeViewSeams::shared() = HomeViewSeams(); }

    // Only a payload that holds a TabIndex switches the tab. A number, a text or an empty variant
    // leaves the view where it was, even the text "contact".
    void mainChangeItem_data()
    {
        QTest::addColumn<TabIndex>("from");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<TabIndex>("to");
        QTest::newRow("the other tab")
            << TabIndex::chat << QVariant::fromValue(TabIndex::contact) << TabIndex::contact;
        QTest::newRow("back to chats")
            << TabIndex::contact << QVariant::fromValue(TabIndex::chat) << TabIndex::chat;
        QTest::newRow("the same tab")
            << TabIndex::contact << QVariant::fromValue(TabIndex::contact) << TabIndex::contact;
        QTest::newRow("a number") << TabIndex::chat << QVariant(1) << TabIndex::chat;
        QTest::newRow("a text") << TabIndex::chat << QVariant(QStringLiteral("contact")) << TabIndex::chat;
        QTest::newRow("nothing") << TabIndex::contact << QVariant() << TabIndex::contact;
    }

    void mainChangeItem()
    {
        QFETCH(TabIndex, from);
        QFETCH(QVariant, payload);
        QFETCH(TabIndex, to);
        auto view = homeView();
        view->setSidebarSelectedIndex(from);
        // Both pointers are taken before the post, so the comparisons at the end would notice a
        // tab that was built anew.
        QWidget *chats = view->chatTab();
        QWidget *bots = view->contactTab();
        // Made after the starting tab is set, so it counts just the switch that the notification
        // causes.
        QSignalSpy switches(view.get(), &KSAppHomeView::sidebarSelectedIndexChanged);
        NotificationCenter::shared().post(QStringLiteral("mainChangeItem"), payload);
        QCOMPARE(view->sidebarSelectedIndex(), to);
        // The signal tells of a real change: chats to bots gives one, bots to bots gives none.
        QCOMPARE(switches.count(), from == to ? 0 : 1);
        QCOMPARE(view->currentTab(), to == TabIndex::chat ? chats : bots);
        // Both tabs stay built.
        QCOMPARE(view->chatTab(), chats);
        QCOMPARE(view->contactTab(), bots);
    }

    // The bots tab, hidden at start, is made the first time it is shown, and once, by the seam there was when
    // the view was made.
    void theBotsTabIsMadeWhenFirstShown()
    {
        int made = 0;
        HomeViewSeams::shared().contactTab = [&made](KSAppHomeView &, QWidget *parent) {
            ++made;
            return new QWidget(parent);
        };
        auto view = homeView();
        // The shared seam is gone before the bots tab is first shown. Had the view looked it up
        // only then, made would stay at 0.
        HomeViewSeams::shared() = HomeViewSeams();
        QCOMPARE(made, 0);
        view->setSidebarSelectedIndex(TabIndex::contact);
        QCOMPARE(made, 1);
        QCOMPARE(view->currentTab(), view->contactTab());
        // Leaving the tab and coming back must reuse the widget, so the count stays at 1.
        view->setSidebarSelectedIndex(TabIndex::chat);
        view->setSidebarSelectedIndex(TabIndex::contact);
        QCOMPARE(made, 1);
    }

    // One notification has two effects: the tab changes within the post, and
    // "ChooseARobotNotificationName" follows after a delay.
    void switchToChatThenChooseARobot()
    {
        auto view = homeView();
        view->setSidebarSelectedIndex(TabIndex::contact);
        QElapsedTimer clock;
        // Stands for "not posted yet"; a real reading of the clock is 0 or more.
        qint64 chosenAt = -1;
        // The connection's context is the test object, which outlives this function, while the
        // lambda refers to locals. That is why it is disconnected at the end.
        QMetaObject::Connection watch = connect(&NotificationCenter::shared(), &NotificationCenter::posted,
                                                this, [&](const QString &name, const QVariant &) {
                                                    if (name == QLatin1String("ChooseARobotNotificationName"))
                                                        chosenAt = clock.elapsed();
                                                });
        // Started just before the post, so the measured time can't come out shorter than the
        // view's own delay.
        clock.start();
        // The payload 7 is no tab, and the switch happens all the same.
        NotificationCenter::shared().post(QStringLiteral("SwitchToChatViewName"), 7);
        QCOMPARE(view->sidebarSelectedIndex(), TabIndex::chat);
        QCOMPARE(chosenAt, -1);
        QTRY_VERIFY(chosenAt >= 0);
        // Checks a lower bound only, since a busy machine may deliver the notification late.
        QVERIFY2(chosenAt >= KSAppHomeView::chooseRobotDelayMs, qPrintable(QString::number(chosenAt)));
        disconnect(watch);
    }

    // The tab entries come with the first show.
    void showingTheBotsTab()
    {
        auto view = homeView();
        view->resize(1000, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The count is checked before the entries are read: a failed comparison leaves the
        // function, so at() is not reached with an index out of range.
        QCOMPARE(view->sidebarTabs().size(), 2);
        QCOMPARE(view->sidebarTabs().at(0).id, TabIndex::chat);
        QCOMPARE(view->sidebarTabs().at(1).icon, QStringLiteral("sidebar_bots"));
        view->setSidebarSelectedIndex(TabIndex::contact);
        QCOMPARE(view->sidebarSelectedIndex(), TabIndex::contact);
    }

    // The newest default user, else the store's current user; the chats list is made for each.
    void currentUser()
    {
        // Collects the user of each list that gets built, in order, so the last check shows both
        // who was listed and that no list was built twice.
        QList<AIUser *> listedFor;
        HomeViewSeams::shared().peopleList = [&listedFor](AIUser *user, ListViewSelectDispatch &,
                                                          QWidget *parent) {
            listedFor.append(user);
            return new QWidget(parent);
        };
        // A store of its own: the fixture's holds default users of the other tests.
        PersistenceController store(home.dir.filePath(QStringLiteral("users.sqlite")),
                                    KestruneModel::model());
        QString error;
        QVERIFY2(store.load(&error), qPrintable(error));
        ManagedObjectContext *context = store.viewContext();
        auto *account = context->insert<AIUser>();
        // The account is saved without being marked as default or signed in, so the view must not
        // pick it up yet.
        account->setId(QStringLiteral("account-1"));
        context->saveData();

        KSAppHomeView view(store, nullptr, home.dispatch);
        // Neither a default nor a current user: no list, and the pane's placeholder.
        QCOMPARE(view.currentUser(), nullptr);
        QVERIFY(!view.chatTab()->left()->peopleList());
        QVERIFY(view.chatTab()->right()->showsPlaceholder());

        bool refreshed = false;
        // The refresh reports back through its callback, so the test waits for the flag before it
        // looks at the user.
        store.refreshUser({QStringLiteral("account-1"), {}, {}, {}, QStringLiteral("phone"), {}},
                          [&refreshed] { refreshed = true; });
        QTRY_VERIFY(refreshed);
        QCOMPARE(view.currentUser(), account); // a sign-in makes its user a default one
        // The account stops being a default user but is still the store's current one, so the view
        // falls back to the same user and keeps its list.
        account->setDefault(false);
        context->saveData();
        QCOMPARE(store.currentUser(), account);
        QCOMPARE(view.currentUser(), account);

        // Each call saves, and the view is expected to follow that save without being told.
        auto defaultUser = [context](double updateTime) {
            auto *user = context->insert<AIUser>();
            user->setId(Store::newUuid());
            user->setDefault(true);
            user->setUpdateTime(updateTime);
            context->saveData();
            return user;
        };
        // A default user goes before the signed-in account. Of the update times 1, 5 and 3, the 5
        // replaces the 1 and the later 3 changes nothing.
        AIUser *older = defaultUser(1);
        QCOMPARE(view.currentUser(), older);
        AIUser *newer = defaultUser(5);
        QCOMPARE(view.currentUser(), newer);
        defaultUser(3);
        QCOMPARE(view.currentUser(), newer);
        // Three lists for five changes: losing the default mark and adding the user with time 3
        // left the shown user as it was, so neither built a list.
        QCOMPARE(listedFor, (QList<AIUser *>{account, older, newer}));
    }

    // The default chord until another hot key is stored, then that key at once; restoring the defaults
    // brings the default back.
    void quickAskNamesTheHotKey()
    {
        bool asked = false;
        // Takes the place of opening the ask window, so the click at the end is only recorded.
        HomeViewSeams::shared().showStatueAskWindow = [&asked] { asked = true; };
        KSAppHomeViewChatLeft left(home.dispatch);
        left.show();
        QCOMPARE(left.quickAskButton()->text(), QStringLiteral("Quick Ask (Ctrl+Alt+Space)"));
        GlobalStatus::shared().saveAskShortcut(KeyCombo::fromCodes({0x38, 0x37, 0x28})); // shift command K
        // The command key reads as "Super", and the modifiers come before the key.
        QCOMPARE(left.shortcutsString(), QStringLiteral("Shift+Super+K"));
        QCOMPARE(left.quickAskButton()->text(), QStringLiteral("Quick Ask (Shift+Super+K)"));
        // The hot key lives in a shared object, so the reset also keeps the chord from reaching
        // the tests that follow.
        GlobalStatus::shared().resetShortcuts();
        QCOMPARE(left.shortcutsString(), QStringLiteral("Ctrl+Alt+Space"));
        left.quickAskButton()->click();
        QVERIFY(asked);
    }

    // The events are sent straight to the button, so neither a mouse nor a visible window is
    // needed, and sendEvent() returns after they are handled.
    void quickAskHover()
    {
        KSAppHomeViewChatLeft left(home.dispatch);
        QuickAskButton *button = left.quickAskButton();
        // The same effect is looked at throughout: hovering changes its colour and does not
        // replace it. An alpha of 0 makes the glow invisible.
        auto *glow = qobject_cast<QGraphicsDropShadowEffect *>(button->graphicsEffect());
        QCOMPARE(glow->color().alpha(), 0);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->hover());
        QCOMPARE(glow->color(), AppPalette::color(QStringLiteral("mac-main-default")));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QVERIFY(!button->hover());
        QCOMPARE(glow->color().alpha(), 0);
    }

    // The new-bot button logs its event and shows the editor as a sheet, which the editor closes.
    void newBotSheet()
    {
        QList<QVariantMap> logged;
        // The sink outlives this test and the lambda refers to the local list, so the returned id
        // is kept to remove the observer after the click.
        const int observer = AnalyticsSink::instance().addObserver(
            [&logged](const QString &name, const std::optional<QVariantMap> &parameters) {
                if (name == QLatin1String("Contacts_robot_create"))
                    logged.append(parameters.value_or(QVariantMap()));
            });
        std::function<void()> closeEditor;
        AIUser *editorUser = nullptr;
        // Hands out the close callback that the sheet gives its editor, so the test can close the
        // sheet as the editor would.
        HomeViewSeams::shared().addRobotEditor = [&](AIUser *user, std::function<void()> close,
                                                     QWidget *parent) {
            editorUser = user;
            closeEditor = std::move(close);
            return new QLabel(QStringLiteral("editor"), parent);
        };
        AIUser *user = home.user();
        KSAppHomeViewChat chats(home.dispatch, home.view(), home.actions.get());
        chats.setUser(user);
        chats.show();
        chats.left()->addRobotButton()->click();
        AnalyticsSink::instance().removeObserver(observer);
        // Compares the whole list, so a second event from the same click would fail as well.
        QCOMPARE(logged, (QList<QVariantMap>{{{QStringLiteral("from"), QStringLiteral("chat")}}}));
        QVERIFY(chats.showAddRobot());
        QCOMPARE(editorUser, user);
        auto *sheet = chats.findChild<QDialog *>(QStringLiteral("addRobotSheet"));
        // The name lookup gives null when there is no sheet, so the pointer is tested before its
        // visibility.
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // The state is awaited afterwards, as the sheet may finish closing on a later turn of the
        // event loop.
        closeEditor();
        QTRY_VERIFY(!chats.showAddRobot());
        QVERIFY(!chats.findChild<QDialog *>(QStringLiteral("addRobotSheet")));
    }

    // The main window with the placeholder and with a conversation (the chat screen's stand-in), light
    // and dark.
    void screenshots()
    {
        AIUser *user = home.user(true, true, 1000);
        // Made once outside the loop over the looks, so both looks show the same partner and
        // conversation.
        AIDataChatPeople *contact = home.partner(user);
        home.conversation(contact, 1, QStringLiteral("Weekend trip ideas"), true);
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            // The dispatch still holds the contact selected in the look before. Without the reset
            // the next window would open on the conversation and the placeholder picture would be
            // wrong.
            home.dispatch.resetCommands();
            KSAppHomeWindow window(*home.store, home.actions.get(), home.dispatch);
            window.resize(KSAppHomeWindow::defaultWidth, KSAppHomeWindow::defaultHeight);
            window.show();
            // Inside the lambda a failed check returns from the lambda only, not from
            // screenshots().
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.grab().save(dir.filePath(QStringLiteral("home-no-message-%1.png").arg(look))));
            home.dispatch.select(contact, TabIndex::chat);
            // The label is looked up by name and used at once, so it must exist in the window by
            // the time the contact is selected.
            QTRY_VERIFY(window.findChild<QLabel *>(QStringLiteral("chatViewStandIn"))->isVisible());
            QVERIFY(window.grab().save(dir.filePath(QStringLiteral("home-chat-%1.png").arg(look))));
        });
    }
};

// With Qt Widgets in use this macro creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_KSAppHomeView)
#include "tst_KSAppHomeView.moc"
