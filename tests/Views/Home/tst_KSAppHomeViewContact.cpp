#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"

#include "Views/Home/BotsTabSeams.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewContact.h"
#include "Views/Home/KSAppHomeViewContactRight.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using Command = ListViewSelectDispatch::DispatchCommand;
using Kind = BotPaneContent::Kind;
// Lets Kind travel through QVariant as a column of the test data; the macro has to stand outside
// the anonymous namespace.
Q_DECLARE_METATYPE(Kind)

namespace {
// A widget standing for one of the bots area's views, naming what it was made with.
QLabel *standIn(const QString &what, QWidget *parent)
{
    auto *label = new QLabel(what, parent);
    // shown() looks for this object name, so a maker that uses another label has to keep it.
    label->setObjectName(QStringLiteral("standIn"));
    return label;
}

// A null bot is what the editor gets for the create command, hence "editor new" in the table.
QString botName(AIDataChatPeople *bot)
{
    return bot ? bot->name() : QStringLiteral("new");
}

// The bots tab in a home view over a real store, with stand-ins for the bots area's views; which makers
// are registered is up to the test.
struct BotsTabFixture
{
    // Declared before the home view, so the store is destroyed after it.
    ChatStoreFixture store;
    std::unique_ptr<KSAppHomeView> home;
    BotsTabSeams::ListRequest listRequest;
    // One entry for each time an editor is made, so the list also tells how often that happened.
    QStringList editorAvatars;
    // Set when a profile is made; calling it stands for pressing the profile's edit action.
    std::function<void()> profileEdit;

    // The default user is saved before the home view exists; unregisteredViews expects the list to
    // be given this user.
    BotsTabFixture()
    {
        store.user->setDefault(true);
        store.save();
    }
    // The home view goes first, while the store and the makers are still there. The shared seams
    // are then emptied, as the makers capture this fixture and must not outlive it.
    ~BotsTabFixture()
    {
        home.reset();
        BotsTabSeams::shared() = BotsTabSeams();
        HomeViewSeams::shared() = HomeViewSeams();
    }

    void registerAll()
    {
        BotsTabSeams &seams = BotsTabSeams::shared();
        seams.contactList = [this](const BotsTabSeams::ListRequest &request, QWidget *parent) -> QWidget * {
            listRequest = request;
            auto *list = new QScrollArea(parent);
            list->setObjectName(QStringLiteral("botList"));
            auto *rows = new QWidget;
            // Far taller than the window, so that the list has something to scroll; setWidget
            // takes ownership of the rows.
            rows->setFixedSize(200, 3000);
            list->setWidget(rows);
            return list;
        };
        seams.profile = [this](const BotsTabSeams::ProfileRequest &request, QWidget *parent) -> QWidget * {
            profileEdit = request.edit;
            return standIn(QStringLiteral("profile ") + botName(request.bot), parent);
        };
        seams.editor = [this](const BotsTabSeams::EditorRequest &request, QWidget *parent) -> QWidget * {
            editorAvatars.append(request.avatarName);
            return standIn(QStringLiteral("editor ") + botName(request.bot), parent);
        };
        seams.discovery = [](const BotsTabSeams::DiscoveryRequest &request, QWidget *parent) -> QWidget * {
            // Puts the request into the text: an empty search, a filter height of 30 and 3 columns
            // give "discovery empty 30 3".
            return standIn(QStringLiteral("discovery %1 %2 %3")
                               .arg(request.search.isEmpty() ? QStringLiteral("empty") : request.search)
                               .arg(request.filterHeight)
                               .arg(request.columns),
                           parent);
        };
    }

    KSAppHomeViewContact *make()
    {
        HomeViewSeams::shared().contactTab = [](KSAppHomeView &view, QWidget *parent) {
            return new KSAppHomeViewContact(view, parent);
        };
        home = std::make_unique<KSAppHomeView>(store.controller, nullptr, store.selection);
        return qobject_cast<KSAppHomeViewContact *>(home->contactTab());
    }

    QString shown(KSAppHomeViewContactRight *pane) const
    {
        if (pane->showsPlaceholder())
            return QStringLiteral("No Item");
        auto *label = pane->contentView()->findChild<QLabel *>(QStringLiteral("standIn"));
        if (!label)
            label = qobject_cast<QLabel *>(pane->contentView());
        return label ? label->text() : QString();
    }
};
} // namespace

class tst_KSAppHomeViewContact : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandTable_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("select bot") << "select bot" << Kind::profile << "profile Ada";
        QTest::newRow("edit bot") << "edit bot" << Kind::editor << "editor Ada";
        // Groups have no view of their own in this pane, neither for selecting nor for editing.
        QTest::newRow("select group") << "select group" << Kind::placeholder << "No Item";
        QTest::newRow("edit group") << "edit group" << Kind::placeholder << "No Item";
        QTest::newRow("create") << "create" << Kind::create << "editor new";
        QTest::newRow("discover") << "discover" << Kind::discover << "discovery empty 30 3";
        QTest::newRow("none") << "none" << Kind::placeholder << "No Item";
        // The empty text is not among the commands below, so no command is set and the pane stays
        // as it was built.
        QTest::newRow("no entry") << "" << Kind::placeholder << "No Item";
        // A bot is selected, but for the chats tab, which must leave this pane alone.
        QTest::newRow("chats tab only") << "chats tab" << Kind::placeholder << "No Item";
    }

    void commandTable()
    {
        QFETCH(QString, command);
        QFETCH(Kind, kind);
        QFETCH(QString, shown);
        BotsTabFixture f;
        f.registerAll();
        AIDataChatPeople *bot = f.store.bot(QStringLiteral("Ada"));
        AIDataChatGroup *group = f.store.contact<AIDataChatGroup>(QStringLiteral("Group"), 0, 0);
        f.store.save();
        KSAppHomeViewContact *tab = f.make();
        QVERIFY(tab);
        // Made for each row, since the commands hold this row's bot and group.
        const QMap<QString, Command> commands{{"select bot", Command::select(bot)},
                                              {"edit bot", Command::edit(bot)},
                                              {"select group", Command::select(group)},
                                              {"edit group", Command::edit(group)},
                                              {"create", Command::create()},
                                              {"discover", Command::discover()},
                                              {"none", Command::none()}};
        if (command == QLatin1String("chats tab"))
            f.store.selection.setCommand(TabIndex::chat, Command::select(bot));
        else if (commands.contains(command))
            f.store.selection.setCommand(TabIndex::contact, commands.value(command));
        QCOMPARE(tab->right()->content().kind, kind);
        QCOMPARE(f.shown(tab->right()), shown);
        if (kind == Kind::create)
            QCOMPARE(f.editorAvatars, QStringList{"Cover-letter-avatar"});
    }

    // The profile card and the editor keep their own sizes in the middle of the pane, however large it is;
    // discovery fills it.
    void viewsOfTheirOwnSizeStandInTheMiddle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QSize>("size"); // empty: the whole pane
        QTest::newRow("profile") << "select" << QSize(566, 540);
        QTest::newRow("editor") << "edit" << QSize(566, 620);
        QTest::newRow("new bot") << "create" << QSize(566, 620);
        // A default QSize is invalid and counts as empty, which selects the whole-pane check
        // below.
        QTest::newRow("discovery") << "discover" << QSize();
    }
    void viewsOfTheirOwnSizeStandInTheMiddle()
    {
        QFETCH(QString, command);
        QFETCH(QSize, size);
        BotsTabFixture f;
        f.registerAll();
        BotsTabSeams &seams = BotsTabSeams::shared();
        // Replaces the maker from registerAll with one of a fixed width, before the pane has asked
        // for a profile.
        seams.profile = [](const BotsTabSeams::ProfileRequest &, QWidget *parent) -> QWidget * {
            QLabel *card = standIn(QStringLiteral("profile"), parent);
            card->setFixedWidth(566);
            return card;
        };
        seams.editor = [](const BotsTabSeams::EditorRequest &, QWidget *parent) -> QWidget * {
            QLabel *form = standIn(QStringLiteral("editor"), parent);
            form->setFixedSize(566, 620);
            return form;
        };
        AIDataChatPeople *bot = f.store.bot(QStringLiteral("Ada"));
        f.store.save();
        KSAppHomeViewContact *tab = f.make();
        // Large enough to leave more than 100 pixels around the largest view, as is checked below.
        f.home->resize(1400, 900);
        // The bots tab has to be the current one, or its pane would not become visible.
        f.home->setSidebarSelectedIndex(TabIndex::contact);
        f.home->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.home.get()));
        const QMap<QString, Command> commands{{"select", Command::select(bot)},
                                              {"edit", Command::edit(bot)},
                                              {"create", Command::create()},
                                              {"discover", Command::discover()}};
        f.store.selection.setCommand(TabIndex::contact, commands.value(command));
        KSAppHomeViewContactRight *pane = tab->right();
        QTRY_VERIFY(pane->contentView() && pane->contentView()->isVisible());
        // Lets pending layout requests run, so the geometry read next is the settled one.
        QCoreApplication::processEvents();
        const QRect shown = pane->contentView()->geometry();
        if (size.isEmpty()) {
            // geometry() is relative to the parent, so it equals the pane's own rect only when the
            // view fills the pane from its top left corner.
            QCOMPARE(shown, pane->rect());
            return;
        }
        QCOMPARE(shown.size(), size);
        // Without this spare room a view that merely filled the pane would pass as centred.
        QVERIFY(pane->width() > size.width() + 100 && pane->height() > size.height() + 100);
        // Whole-pixel rounding can shift the centre by one. In a pane 1001 wide the centre is 500,
        // while a view of 566 placed at 217 ends at 782 and has its centre at 499.
        QVERIFY(std::abs(shown.center().x() - pane->rect().center().x()) <= 1);
        QVERIFY(std::abs(shown.center().y() - pane->rect().center().y()) <= 1);
    }

    // A kind whose view is not registered shows the placeholder, and the list is not offered it.
    void unregisteredViews()
    {
        BotsTabFixture f;
        f.registerAll();
        // Removed before make(), so the list's request already has to leave both offers out.
        BotsTabSeams::shared().editor = nullptr;
        BotsTabSeams::shared().discovery = nullptr;
        KSAppHomeViewContact *tab = f.make();
        QVERIFY(f.listRequest.user == f.store.user);
        QVERIFY(!f.listRequest.offersCreate);
        QVERIFY(!f.listRequest.offersDiscover);
        for (const Command &command : {Command::create(), Command::discover()}) {
            f.store.selection.setCommand(TabIndex::contact, command);
            QVERIFY(tab->right()->showsPlaceholder());
        }
        // A second fixture takes over the shared seams while the first still lives, so the first
        // is not used from here on.
        BotsTabFixture all;
        all.registerAll();
        all.make();
        QVERIFY(all.listRequest.offersCreate);
        QVERIFY(all.listRequest.offersDiscover);
    }

    // The profile's edit action makes the command edit(bot) and shows that bot's editor.
    void profileEditsTheBot()
    {
        BotsTabFixture f;
        f.registerAll();
        AIDataChatPeople *bot = f.store.bot(QStringLiteral("Ada"));
        f.store.save();
        KSAppHomeViewContact *tab = f.make();
        f.store.selection.setCommand(TabIndex::contact, Command::select(bot));
        QCOMPARE(tab->right()->contentView()->findChild<QWidget *>(QStringLiteral("standIn"))->height(),
                 KSAppHomeViewContactRight::profileHeight);
        QVERIFY(f.profileEdit);
        // Calls the action as the profile would; the command changes in the shared selection, and
        // the pane follows it from there.
        f.profileEdit();
        QCOMPARE(f.store.selection.commandForTab(TabIndex::contact), Command::edit(bot));
        QCOMPARE(f.shown(tab->right()), QStringLiteral("editor Ada"));
    }

    // Both tab views stay alive: after two switches the list's scroll position and the pane's view are the
    // ones before.
    void switchingTabsKeepsTheTab()
    {
        BotsTabFixture f;
        f.registerAll();
        AIDataChatPeople *bot = f.store.bot(QStringLiteral("Ada"));
        f.store.save();
        KSAppHomeViewContact *tab = f.make();
        f.home->resize(1000, 700);
        f.home->setSidebarSelectedIndex(TabIndex::contact);
        f.home->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.home.get()));
        f.store.selection.setCommand(TabIndex::contact, Command::select(bot));
        // Kept as a pointer, so that a view made anew with the same text would still be told
        // apart.
        QWidget *paneView = tab->right()->contentView();
        auto *list = qobject_cast<QScrollArea *>(tab->contactList());
        // The rows are 3000 tall and the window 700, so the bar reaches at least 2300 and 700 is
        // not clamped. This holds only once the shown window has been laid out.
        list->verticalScrollBar()->setValue(700);
        f.home->setSidebarSelectedIndex(TabIndex::chat);
        // Another tab's command does not remake the pane.
        f.store.selection.setCommand(TabIndex::chat, Command::select(bot));
        f.home->setSidebarSelectedIndex(TabIndex::contact);
        QCOMPARE(list->verticalScrollBar()->value(), 700);
        QCOMPARE(tab->right()->contentView(), paneView);
        QCOMPARE(tab->contactList(), list);
    }

    void screenshots()
    {
        // No makers are registered, so the pictures show the placeholder. A failing QVERIFY leaves
        // only the lambda, and the look in the file name keeps one picture from overwriting
        // another.
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            BotsTabFixture f;
            f.make();
            f.home->resize(1086, 700);
            f.home->setSidebarSelectedIndex(TabIndex::contact);
            f.home->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.home.get()));
            QVERIFY(f.home->grab().save(dir.filePath(QStringLiteral("home-bots-no-item-%1.png").arg(look))));
        });
    }
};

// Showing and grabbing widgets needs the full application this macro makes; the moc include serves
// the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(tst_KSAppHomeViewContact)
#include "tst_KSAppHomeViewContact.moc"
