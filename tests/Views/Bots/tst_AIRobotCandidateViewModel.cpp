/*
 * Tests the Discover page's view model without its view. Some tests hand entries straight to
 * applyCandidates or to the static helpers, which makes filtering, search and column counts
 * independent of the service. Others call loadCandidates against a fake service process, reset
 * before each test, and wait for isLoading to clear before reading the result. The last test
 * follows a card's temporary bot from openCandidate to profileClosed and checks through separate
 * contexts that none of it reaches the store.
 */
#include "../../Core/Bots/BotStoreFixture.h"
#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Service/BotEndpoints.h"
#include "Store/Entities/AIDataChatCategory.h"

#include <QCollator>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

using Robot = AINetwork::SystemRobots::Robot;

// The Discover page's decisions: chips, filter, search, columns, and the directory from the fake service.
class tst_AIRobotCandidateViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceProcess> m_fake;

    // Makes one directory entry in the service's form. Local id and prompt can be chosen because
    // hiding goes by the local id and search also looks at the prompt.
    static QJsonObject entry(qint64 id, const QString &name, const QString &category, qint64 localId = 1,
                             const QString &prompt = QStringLiteral("p"))
    {
        return {{"bot_id", id},
                {"local_id", localId},
                {"creator", 0},
                {"name", name},
                {"prompt", prompt},
                {"gender", 0},
                {"category", category},
                {"avatar", ""},
                {"signature", "s"},
                {"bot_type", 1},
                {"first_command", ""},
                {"greeting", "g"},
                {"update_time", 1700000000001LL},
                {"create_time", 1690000000001LL}};
    }

    // Goes through the real parser, so the tests work on the same kind of object a reply gives.
    // The result is dereferenced unchecked, so the entry must be one the parser accepts.
    static Robot robot(qint64 id, const QString &name, const QString &category, qint64 localId = 1,
                       const QString &prompt = QStringLiteral("p"))
    {
        return *Robot::fromJson(entry(id, name, category, localId, prompt));
    }

    // Keeps the order, so comparing ids checks the sequence of the robots as well as which ones
    // are there.
    static QList<qint64> ids(const QList<Robot> &robots)
    {
        QList<qint64> result;
        for (const Robot &robot : robots)
            result.append(robot.botId);
        return result;
    }

    // Puts the "All" chip first, as the model does. The title is written out here, so comparing
    // this with categories() relies on allCategoryTitle() being "All".
    static QStringList all(const QStringList &names) { return QStringList{"All"} + names; }

    // The fake answers the directory with these entries, `times` times.
    void serve(const QJsonArray &list, int delayMs = 0)
    {
        const QJsonObject pager{{"total", list.size()}, {"page_size", 200}, {"page", 1}};
        // Used up by one request, so two calls of serve answer two loads in that order. The total
        // equals the length of the list, which makes page 1 the whole directory.
        m_fake->addScenario({{"path", "/v1/bots/find"},
                             {"times", 1},
                             {"delay_ms", delayMs},
                             {"code", 0},
                             {"data", QJsonObject{{"pager", pager}, {"List", list}}}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fake = std::make_unique<FakeServiceProcess>();
        QVERIFY(m_fake->start());
        ServiceTestSupport::useFakeService(*m_fake);
    }

    void init()
    {
        // A reply that a test queued but did not use would otherwise answer the next test's first
        // request.
        ServiceTestSupport::resetClient(false);
        m_fake->reset();
    }

    void categories_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("chips");
        // "Writing, Coding" is cut at the comma and trimmed to "Writing" and "Coding"; the second
        // entry's "Coding" adds no further chip, and sorting puts it first.
        QTest::newRow("pieces sorted, once each")
            << QStringList{"Writing, Coding", "Coding"} << all({"Coding", "Writing"});
        // The empty piece after the comma is dropped and does not become a chip.
        QTest::newRow("trailing comma") << QStringList{"Writing,"} << all({"Writing"});
        QTest::newRow("empty adds nothing") << QStringList{"", "Life"} << all({"Life"});
        // Trimming belongs to the splitting, so a text without a comma keeps its spaces and is a
        // different chip from "Life".
        QTest::newRow("no comma: whole, untrimmed") << QStringList{" Life "} << all({" Life "});
        // The pieces are "\tA\t", " " and "B". Trimming gives "A", an empty name and "B": a piece
        // of spaces is not empty before trimming, so it stays, and sorts first.
        QTest::newRow("tabs trimmed, spaces alone the empty name")
            << QStringList{"\tA\t, ,B"} << all({"", "A", "B"});
        // The full-width comma is another character than the ASCII one, so the text stays a single
        // name.
        QTest::newRow("full-width comma is no comma") << QStringList{"A，B"} << all({"A，B"});
    }

    void categories()
    {
        QFETCH(QStringList, categories);
        QFETCH(QStringList, chips);
        QList<Robot> robots;
        for (const QString &category : categories)
            robots.append(robot(robots.size() + 1, "n", category));
        // A fixed English collator keeps the expected order the same on machines with other
        // locales.
        QCollator collator{QLocale(QLocale::English)};
        QCOMPARE(AIRobotCandidateViewModel::rebuildCategories(robots, "All", collator), chips);
        // Every chip selects the entries it came from.
        for (const QString &chip : chips.mid(1)) {
            // Building the chips and matching an entry to a chip are two functions that must agree
            // on splitting and trimming. If they did not, a chip could show an empty grid; the
            // empty and untrimmed names above are the cases to watch.
            bool any = false;
            for (const Robot &entry : robots)
                any = any || AIRobotCandidateViewModel::matchesCategory(entry, chip, "All");
            QVERIFY2(any, qPrintable(chip));
        }
    }

    void hiddenEntriesAndChipChoice()
    {
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        // Local ids 144 and 148 are hidden while 146 between them is not, so hiding goes by single
        // ids and not by a range. The second entry with bot id 3 is dropped in favour of the
        // first.
        model.applyCandidates({robot(1, "a", "Hidden", 144), robot(2, "b", "Gone", 148),
                               robot(3, "c", "Writing, Coding", 146), robot(4, "d", "Coding"),
                               robot(5, "e", ""), robot(3, "twin", "Other")});
        QCOMPARE(ids(*model.originRobots()), (QList<qint64>{3, 4, 5}));
        // Chips come from the entries that are left: "Hidden", "Gone" and the twin's "Other" do
        // not appear. Bot 5 has an empty category, so it is found under "All" alone.
        QCOMPARE(model.categories(),
                 QStringList({AIRobotCandidateViewModel::allCategoryTitle(), "Coding", "Writing"}));
        QCOMPARE(ids(model.gridCandidates()), (QList<qint64>{3, 4, 5}));
        // Bot 3 carries both categories and must turn up under either chip.
        model.selectCategory("Coding");
        QCOMPARE(ids(model.gridCandidates()), (QList<qint64>{3, 4}));
        model.selectCategory("Writing");
        QCOMPARE(ids(model.gridCandidates()), (QList<qint64>{3}));

        // An empty list leaves the choice and shows "All" alone.
        model.applyCandidates({});
        QCOMPARE(model.categories(), QStringList{AIRobotCandidateViewModel::allCategoryTitle()});
        QCOMPARE(model.selectedCategory(), QStringLiteral("Writing"));
        // The chosen "Writing" has no chip now and nothing to match, so the grid is empty and the
        // choice itself is untouched.
        QVERIFY(model.gridCandidates().isEmpty());
    }

    void search()
    {
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        // "CODE" is found inside the name "Decoder" and in the Poet's prompt "write CoDe poems",
        // in both cases without regard to case. The Chef has it in neither.
        model.applyCandidates({robot(1, "Decoder", "Tools"),
                               robot(2, "Poet", "Writing", 1, "write CoDe poems"), robot(3, "Chef", "Life")});
        model.selectCategory("Life");
        model.setSearchText("CODE");
        QCOMPARE(ids(model.searchResults()), (QList<qint64>{1, 2}));
        // The chips are rebuilt from the search results, so "Life" is gone from them, yet it
        // remains the chosen category.
        QCOMPARE(model.categories(), all({"Tools", "Writing"}));
        QCOMPARE(model.selectedCategory(), QStringLiteral("Life"));
        // Without the search box's focus the grid shows the chosen chip; with it, the search results.
        QCOMPARE(ids(model.gridCandidates()), (QList<qint64>{3}));
        QVERIFY(!model.showsEmptyResult());
        // Focus is what switches the grid from the chosen chip to the results; the search text was
        // already set and changed nothing in the grid.
        model.setSearchFocused(true);
        QCOMPARE(ids(model.gridCandidates()), (QList<qint64>{1, 2}));
        // The empty result shows now that the box has the focus and nothing matches.
        model.setSearchText("zzz");
        QVERIFY(model.showsEmptyResult());
        // An empty search text matches everything, so clearing the box brings back the three bots
        // in their first order.
        model.setSearchText("");
        QCOMPARE(ids(model.searchResults()), (QList<qint64>{1, 2, 3}));
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The pairs 654/653 and 432/431 sit on either side of a step. The steps are 222 apart (432
        // + 222 = 654). Narrow widths down to 0 still give one column, so a grid not yet laid out
        // never asks for none.
        for (const auto &[width, columns] :
             QList<QPair<int, int>>{{654, 3}, {653, 2}, {432, 2}, {431, 1}, {210, 1}, {100, 1}, {0, 1}})
            QTest::addRow("%d", width) << width << columns;
    }

    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(AIRobotCandidateViewModel::columnsFor(width), columns);
    }

    void cardTitle()
    {
        // The replaced title depends on the exact name, case included: the same letters in lower
        // case are shown as they are.
        QCOMPARE(AIRobotCandidateViewModel::cardTitle(robot(1, "VeltorGPT", "")), QStringLiteral("Chat AI"));
        QCOMPARE(AIRobotCandidateViewModel::cardTitle(robot(1, "veltorgpt", "")),
                 QStringLiteral("veltorgpt"));
    }

    // A failure and a reply without "data" show the error; loading again brings the directory.
    void errorsAndTryAgain_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        // The three rows fail at different stages: the HTTP status, a reply without "data", and a
        // "data" whose pager is a number and not an object.
        QTest::newRow("http 500") << QJsonObject{{"status", 500}, {"body", "oops"}};
        QTest::newRow("no data") << QJsonObject{{"code", 0}, {"msg", ""}};
        QTest::newRow("bad bot") << QJsonObject{{"code", 0}, {"data", QJsonObject{{"pager", 1}}}};
    }

    void errorsAndTryAgain()
    {
        QFETCH(QJsonObject, scenario);
        // The rows hold just the reply. Path and limit are added here, and with one use the second
        // load reaches the fake's own directory.
        scenario.insert("path", "/v1/bots/find");
        scenario.insert("times", 1);
        m_fake->addScenario(scenario);
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        // A new model counts as loading before any request is made, so a page does not flash an
        // empty grid first.
        QVERIFY(model.isLoading());
        model.loadCandidates();
        QTRY_VERIFY(!model.isLoading());
        QVERIFY(model.isErrorShowing());
        // After a failure the directory is unset, which is not the same as an empty one;
        // emptyListIsReady checks the other case.
        QVERIFY(!model.originRobots());

        model.loadCandidates();
        // Loading again goes back to the loading state at once, and the error is cleared by the
        // time the reply is in.
        QVERIFY(model.isLoading());
        QTRY_VERIFY(!model.isLoading());
        QVERIFY(!model.isErrorShowing());
        QCOMPARE(ids(*model.originRobots()), (QList<qint64>{4001, 4002, 4003}));
        // One request per call of loadCandidates: the model does not repeat a failed load by
        // itself.
        QCOMPARE(m_fake->requestsTo("/v1/bots/find").size(), 2);
    }

    void emptyListIsReady()
    {
        serve({});
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        model.loadCandidates();
        QTRY_VERIFY(!model.isLoading());
        QVERIFY(!model.isErrorShowing());
        // The directory is set but has no entries, so an empty reply is a result and not an error.
        QVERIFY(model.originRobots() && model.originRobots()->isEmpty());
        QCOMPARE(model.categories(), QStringList{AIRobotCandidateViewModel::allCategoryTitle()});
    }

    // Of two overlapping loads, the older reply arriving last changes nothing.
    void olderReplyArrivingLastIsDropped()
    {
        // The first reply is held back 600 ms and the second is not, so the replies arrive in the
        // opposite order to the requests.
        serve({entry(1, "Old", "Old")}, 600);
        serve({entry(2, "New", "New")});
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        model.loadCandidates();
        // Waits until the fake has the first request, so that it takes the delayed reply and the
        // second load gets the quick one.
        QTRY_COMPARE(m_fake->requestsTo("/v1/bots/find").size(), 1);
        model.loadCandidates();
        // Loading ends with the newer reply, while the older one is still on its way.
        QTRY_VERIFY(!model.isLoading());
        QCOMPARE(ids(*model.originRobots()), (QList<qint64>{2}));
        // The older reply has come by the time a third request is answered after its delay.
        serve({entry(3, "Probe", "")}, 700);
        // Sent past the model, so the "Probe" entry cannot change it. The older reply was due 600
        // ms after its own earlier request, and this one takes 700 ms from now, so the wait covers
        // it.
        QVERIFY(ServiceTestSupport::send(AINetwork::findBots(1)));
        QCOMPARE(ids(*model.originRobots()), (QList<qint64>{2}));
        QCOMPARE(model.categories(), all({"New"}));
    }

    // A card's temporary bot: logged each time its profile shows, in a context of its own that is never
    // saved, so a save of the view context meanwhile (a message sent from the side bar) stores none of it.
    void temporaryBot()
    {
        BotStoreFixture store;
        AIRobotCandidateViewModel model(store.view());
        QList<AIDataChatPeople *> requested;
        connect(&model, &AIRobotCandidateViewModel::profileRequested, this,
                [&requested](AIDataChatPeople *bot) { requested.append(bot); });
        // The fixture's own bots, counted before a card is opened; the later counts must equal
        // this.
        const int before = store.view()->fetch<AIDataChatPeople>().size();

        // Both ids are 0 and the category is new, so a category left behind in the store could be
        // found by its name.
        QJsonObject bare = entry(0, "Bare", "Fresh category", 0);
        QPointer<AIDataChatPeople> bot = model.openCandidate(*Robot::fromJson(bare));
        QCOMPARE(requested, QList<AIDataChatPeople *>{bot});
        // The bot is a pending insert in a context other than the view's, and the view context has
        // seen no change from it.
        QVERIFY(bot->isInserted());
        QVERIFY(bot->managedObjectContext() != store.view());
        QVERIFY(!store.view()->hasChanges());
        // Opening the card logs nothing by itself, so two calls give exactly two events. A local
        // id of 0 is logged as empty, while the bot id 0 is written out.
        AIRobotCandidateViewModel::logCandidateShown(*bot);
        AIRobotCandidateViewModel::logCandidateShown(*bot);
        QCOMPARE(store.events.filter("DiscoverBots_robot_chosed"),
                 QStringList(2, "DiscoverBots_robot_chosed {ID: , botId: 0}"));

        // Changing the user makes the following saveData a real save and not one with nothing to
        // write.
        store.user->setName(QStringLiteral("changed"));
        QVERIFY(store.view()->saveData());
        // A new background context sees what was saved and not what is pending elsewhere.
        // Categories are added to the bots, so a "Fresh category" saved without its bot would also
        // push the sum above the first count.
        const auto stored = [&store] {
            const auto context = store.controller.newBackgroundContext();
            return context->fetch<AIDataChatPeople>().size() +
                   context->execute(AIDataChatCategory::fetchRequestForNames({"Fresh category"})).size();
        };
        QCOMPARE(stored(), before);

        // The model lets go of the bot at once, but the object itself may be deleted later, so the
        // QPointer is awaited.
        model.profileClosed();
        QVERIFY(!model.temporaryRobot());
        QTRY_VERIFY(!bot);
        QCOMPARE(stored(), before);

        // The next card has a context of its own again.
        AIDataChatPeople *next = model.openCandidate(robot(4002, "Poet", "writing", 2));
        AIRobotCandidateViewModel::logCandidateShown(*next);
        // With ids other than 0 both appear in the event, in contrast to the empty ID of the first
        // card.
        QCOMPARE(store.events.last(), QStringLiteral("DiscoverBots_robot_chosed {ID: 2, botId: 4002}"));
        QVERIFY(next->managedObjectContext() != store.view());
        // Needs a name other than the one saved before, so that this save too has a change to
        // write.
        store.user->setName(QStringLiteral("changed again"));
        QVERIFY(store.view()->saveData());
        model.profileClosed();
        QCOMPARE(stored(), before);
    }
};

QTEST_MAIN(tst_AIRobotCandidateViewModel)
#include "tst_AIRobotCandidateViewModel.moc"
