/*
 * Checks the bots tab's list by filling a store, saving it and reading back shownEntries, which
 * gives section headers in brackets followed by the names below them. The list is built from the
 * fixture's environment and follows later saves by itself, whether they come from the view context
 * or a background one. Presses on the operation rows and bot rows are checked through the
 * fixture's selection and logged events, and through the buttons' "selected" property.
 */
#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"
#include "Views/Bots/AIContactListView.h"
#include "Views/Home/PeopleListCell.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QTest>

using Kind = PeopleObj::ChatbotType;
using Operation = AIContactListModel::Operation;

// The bots tab's list: sections by initial as the store changes, what is listed, and the operation rows.
class tst_AIContactListView : public QObject
{
    Q_OBJECT

    static AIDataChatPeople *bot(ChatStoreFixture &store, const QString &name, const QString &indexName)
    {
        // The index name is set separately because it decides the section, whatever the shown name
        // is. The bot is not saved here; callers save once they have added what they need.
        AIDataChatPeople *robot = store.bot(name);
        robot->setLatinIndexedName(indexName);
        return robot;
    }

private Q_SLOTS:
    // The application takes ownership of the style, so it is not deleted here.
    void initTestCase() { QApplication::setStyle(new AppStyle); }

    // Sections follow the Latin index name's first character; "#" (no index name) comes last.
    void sections_data()
    {
        QTest::addColumn<QStringList>("names"); // name=INDEX
        QTest::addColumn<QStringList>("shown");
        // EMILE puts "Émile" under E although its name starts with an accented letter. Within A,
        // "adam" comes before "Alice" although it is stored second and in lower case.
        QTest::newRow("by initial") << QStringList{"Alice=ALICE", "adam=ADAM", "Émile=EMILE"}
                                    << QStringList{"[A]", "adam", "Alice", "[E]", "Émile"};
        // "?=" has nothing after the equals sign, so the bot gets an empty index name and falls
        // under "#". It is stored first and still listed last.
        QTest::newRow("no index name last")
            << QStringList{"?=", "Bob=BOB"} << QStringList{"[B]", "Bob", "[#]", "?"};
        QTest::newRow("a digit is a section") << QStringList{"7 Days=7 DAYS", "Zed=ZED"}
                                              << QStringList{"[7]", "7 Days", "[Z]", "Zed"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void sections()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        ChatStoreFixture store;
        // The first section is the text before the first equals sign and the second is the rest:
        // "7 Days=7 DAYS" gives the name "7 Days" and the index name "7 DAYS".
        for (const QString &entry : names)
            bot(store, entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        // Saved before the list is built, so this test covers the first fill; followsTheStore
        // covers changes made under a living list.
        store.save();
        AIContactListView list(store.environment());
        QCOMPARE(list.shownEntries(), shown);
    }

    // Removed bots and group chats are never listed; a bot off the chats list is. A save adds and removes.
    void followsTheStore()
    {
        ChatStoreFixture store;
        bot(store, QStringLiteral("Kept"), QStringLiteral("KEPT"))->setAdd(false);
        bot(store, QStringLiteral("Gone"), QStringLiteral("GONE"))->setRemoved(true);
        store.group(QStringLiteral("Group"))->setLatinIndexedName(QStringLiteral("GROUP"));
        store.save();
        AIContactListView list(store.environment());
        QCOMPARE(list.shownEntries(), (QStringList{"[K]", "Kept"}));

        AIDataChatPeople *added = bot(store, QStringLiteral("New"), QStringLiteral("NEW"));
        store.save();
        // Compared without waiting: a save of the view context has updated the list by the time
        // save returns. The background save below needs QTRY_COMPARE because its change arrives
        // later.
        QCOMPARE(list.shownEntries(), (QStringList{"[K]", "Kept", "[N]", "New"}));
        // A save in a background context (the editor's create, the sync) reaches the list too.
        {
            const auto background = store.controller.newBackgroundContext();
            auto *other = background->insert<AIDataChatPeople>();
            other->setName(QStringLiteral("Background"));
            other->setLatinIndexedName(QStringLiteral("BACKGROUND"));
            // Objects belong to the context that made them, so the user is looked up again by its
            // object ID in the background context instead of being passed across.
            other->setUser(background->object<AIUser>(store.user->objectID()));
            background->saveData();
        }
        QTRY_COMPARE(list.shownEntries(), (QStringList{"[B]", "Background", "[K]", "Kept", "[N]", "New"}));
        // "New" is the one bot under N, so its section header has to go with it.
        store.view()->deleteObject(added);
        store.save();
        QCOMPARE(list.shownEntries(), (QStringList{"[B]", "Background", "[K]", "Kept"}));
    }

    // The operation rows set the bots tab's command, log with {"from": "contact"} on every press and are
    // highlighted while their command is set; a bot row's click takes the highlight.
    void operations()
    {
        ChatStoreFixture store;
        AIDataChatPeople *robot = bot(store, QStringLiteral("Writer"), QStringLiteral("WRITER"));
        store.save();
        AIContactListView list(store.environment());
        list.resize(240, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The second press changes nothing in the selection but must still be logged, hence the
        // count of 2 below.
        list.discoverButton()->click();
        list.discoverButton()->click();
        QCOMPARE(store.selection.commandForTab(TabIndex::contact), ListViewSelectDispatch::DispatchCommand::discover());
        QCOMPARE(store.events.count("DiscoverBots_btn_clicked {from: contact}"), 2);
        QVERIFY(list.discoverButton()->property("selected").toBool());
        QVERIFY(!list.createButton()->property("selected").toBool());

        // One command is set at a time, so choosing create must also take the highlight off
        // discover.
        list.createButton()->click();
        QCOMPARE(store.events.count("Contacts_robot_create {from: contact}"), 1);
        QVERIFY(list.createButton()->property("selected").toBool());
        QVERIFY(!list.discoverButton()->property("selected").toBool());

        // Selecting a bot replaces the command, which clears the highlight, and the clicked row
        // also takes the keyboard focus.
        list.cellFor(robot)->click();
        QCOMPARE(store.selection.selectedContact(TabIndex::contact), robot);
        QVERIFY(!list.createButton()->property("selected").toBool());
        QVERIFY(list.cellFor(robot)->isFocus());
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            // A new store for each look, so the bots of one round do not add to those of the next.
            ChatStoreFixture store;
            for (const auto &[name, index] : {std::pair{"Alice", "ALICE"}, std::pair{"adam", "ADAM"},
                                              std::pair{"Émile", "EMILE"}, std::pair{"Translator", "TRANSLATOR"},
                                              std::pair{"?", ""}}) {
                // The names are UTF-8 literals because of "Émile", while the index names are plain
                // Latin letters. The "?" bot has an empty one, which brings the "#" section into
                // the picture.
                AIDataChatPeople *robot = bot(store, QString::fromUtf8(name), QString::fromLatin1(index));
                robot->setSignature(QStringLiteral("A helpful bot"));
            }
            store.save();
            AIContactListView list(store.environment());
            list.resize(240, 600);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            // Pressed so that the picture also shows a highlighted operation row.
            list.discoverButton()->click();
            QVERIFY(list.grab().save(dir.filePath(QStringLiteral("bots-list-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_AIContactListView)
#include "tst_AIContactListView.moc"
