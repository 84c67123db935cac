#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "App/Links/ShellManagers.h"
#include "Shell/HomeLeftSeams.h"
#include "Views/Bots/AIContactListView.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Home/BotsTabSeams.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewContact.h"
#include "Views/Home/KSAppHomeViewContactRight.h"
#include "Views/Home/KSHomeLeftView.h"
#include "Views/Settings/KSDebugView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>

using Command = ListViewSelectDispatch::DispatchCommand;

// The main window's left column and bots tab as the shell registers them: the bots tab's list and the
// embedded profile card, whose edit asks the pane for the bot's editor.
class tst_HomeLeftSeams : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    void cleanup()
    {
        HomeViewSeams::shared() = HomeViewSeams();
        BotsTabSeams::shared() = BotsTabSeams();
    }

    void botsTabWithTheShellsViews()
    {
        ChatStoreFixture store;
        store.user->setDefault(true);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        store.save();
        TemporaryAppContext app;
        ShellManagers managers;
        HomeLeftSeams::install(app.make(), managers);
        KSAppHomeView home(store.controller, nullptr, store.selection);
        QVERIFY(home.findChild<KSHomeLeftView *>());
        auto *tab = qobject_cast<KSAppHomeViewContact *>(home.contactTab());
        QVERIFY(tab);

        // The editor is registered: the list offers "Create a bot".
        auto *list = qobject_cast<AIContactListView *>(tab->contactList());
        QVERIFY(list);
        QVERIFY(list->createButton() && !list->createButton()->isHidden());

        store.selection.setCommand(TabIndex::contact, Command::select(bot));
        auto *card = tab->right()->contentView()->findChild<KSProfilePopverView *>();
        QVERIFY(card);
        QVERIFY(!card->closeButton());
        QCOMPARE(card->height(), KSAppHomeViewContactRight::profileHeight);

        // The card's edit: the bots tab's command becomes edit(bot) and the pane shows the registered editor
        // (here a stand-in: the real one works on the program's shared store, which this test does not open).
        QVERIFY(BotsTabSeams::shared().editor);
        BotsTabSeams::shared().editor = [](const BotsTabSeams::EditorRequest &request, QWidget *parent) {
            auto *editor = new QLabel(request.bot ? request.bot->name() : QString(), parent);
            editor->setObjectName(QStringLiteral("editorStandIn"));
            return static_cast<QWidget *>(editor);
        };
        QVERIFY(card->editButton());
        card->editButton()->click();
        QCOMPARE(store.selection.commandForTab(TabIndex::contact), Command::edit(bot));
        QTRY_COMPARE(tab->right()->contentView()->objectName(), QStringLiteral("editorStandIn"));
        QVERIFY(!tab->right()->showsPlaceholder());
    }

    // The developer's badge covers no control or text of the window (the "Chat" and "Bots" headings among
    // them), on either tab.
    void theDebugBadgeCoversNothing()
    {
        ChatStoreFixture store;
        store.user->setDefault(true);
        store.save();
        TemporaryAppContext app;
        ShellManagers managers;
        HomeLeftSeams::install(app.make(), managers);
        QPointer<KSDebugView> badge;
        HomeViewSeams::shared().debugPanel = [&badge](KSAppHomeView &, QWidget *parent) -> QWidget * {
            badge = new KSDebugView(nullptr, true, {}, parent);
            return badge;
        };
        KSAppHomeView home(store.controller, nullptr, store.selection);
        home.resize(1086, 700);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        QVERIFY(badge && badge->menuButton());
        for (TabIndex tab : {TabIndex::chat, TabIndex::contact}) {
            home.setSidebarSelectedIndex(tab);
            QCoreApplication::processEvents();
            const QRect covered(badge->mapTo(&home, QPoint()), badge->size());
            QVERIFY(home.rect().contains(covered));
            for (QWidget *each : home.findChildren<QWidget *>()) {
                const bool readOrUsed = qobject_cast<QLabel *>(each) || qobject_cast<QAbstractButton *>(each) ||
                                        qobject_cast<QLineEdit *>(each) || qobject_cast<QTextEdit *>(each);
                if (!each->isVisible() || !readOrUsed || each == badge || badge->isAncestorOf(each))
                    continue;
                const QRect frame(each->mapTo(&home, QPoint()), each->size());
                QVERIFY2(!frame.intersects(covered), qPrintable(each->metaObject()->className() +
                                                               QStringLiteral(" ") + each->objectName()));
            }
        }
    }

    // The bots tab with a bot's profile card in the middle of its pane, for a reviewer.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            ChatStoreFixture store;
            store.user->setDefault(true);
            AIDataChatPeople *bot = store.bot(QStringLiteral("Travel planner"));
            bot->setSignature(QStringLiteral("Plans trips day by day with trains and short walks."));
            store.save();
            TemporaryAppContext app;
            ShellManagers managers;
            HomeLeftSeams::install(app.make(), managers);
            KSAppHomeView home(store.controller, nullptr, store.selection);
            home.resize(1086, 700);
            home.setSidebarSelectedIndex(TabIndex::contact);
            store.selection.setCommand(TabIndex::contact, Command::select(bot));
            home.show();
            QVERIFY(QTest::qWaitForWindowExposed(&home));
            QTest::qWait(100);
            QVERIFY(home.grab().save(dir.filePath(QStringLiteral("home-bots-profile-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_HomeLeftSeams)
#include "tst_HomeLeftSeams.moc"
