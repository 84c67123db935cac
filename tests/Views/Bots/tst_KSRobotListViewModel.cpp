/*
 * Drives a robot list model through its search, keyboard, hover and click entry points and checks
 * what reaches the shared status object. Each test builds its own fixture, which makes the bots,
 * holds the status and collects the event names, then a model over both. A choice updates the
 * status at once, while the closing of the list and the logged event come a turn of the event loop
 * later, so tests call nextTurn() between the two sets of checks. Searching and stepping take
 * effect without such a turn.
 */
#include "RobotListFixture.h"

#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/NotificationCenter.h"
#include "Models/Bots/KSRobotListViewModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Key = KSRobotListViewModel::Key;
using Type = KSRobotListViewModel::RobotListType;
using Kind = PeopleObj::ChatbotType;

// A bot written "name/kind/localId": kinds g3, g4, rp (role play), ai (chat AI); no localId after a
// missing third part.
AIDataChatPeople *parseBot(RobotListFixture &fixture, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    static const QHash<QString, Kind> kinds{
        {"g3", Kind::gpt3Bot}, {"g4", Kind::gpt4Bot}, {"rp", Kind::rolePlayBot}, {"ai", Kind::chatAIBot}};
    // The text needs at least a name and a kind, since parts[0] and parts[1] are read directly.
    // value(2) yields an empty string when the third part is missing, so "N1/g4" makes a bot
    // without a local id.
    return fixture.bot(parts[0], kinds.value(parts[1]), parts.value(2));
}

// Builds the key combination as the editor would hand it over. With shift, code 56 goes in beside
// the key's own code, which lets a test show that the extra code does not change the result.
KeyCombo editorKey(quint32 code, bool shift = false)
{
    return shift ? KeyCombo::fromCodes({56, code}) : KeyCombo::fromCodes({code});
}

// Runs the events that are pending now and returns without waiting for later ones. Work that is
// deferred twice therefore needs two calls, as in rowClickClosesTheTipFirst().
void nextTurn()
{
    QCoreApplication::processEvents();
}
} // namespace

class tst_KSRobotListViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the search text, the bots in the order the model receives them, and the names
    // expected back in display order. Together the rows fix the filter and the three sorting
    // groups: GPT-3.5 bots, bots with a local id, then bots without one.
    void candidates_data()
    {
        QTest::addColumn<QString>("searchKey");
        QTest::addColumn<QStringList>("peoples");
        QTest::addColumn<QStringList>("expected");
        // The match ignores case and may start anywhere in the name: "wRi" finds "Writer" but not
        // "Reader".
        QTest::newRow("upper-cased contains")
            << "wRi" << QStringList{"Reader/g4/1", "Writer/g4/2"} << QStringList{"Writer"};
        QTest::newRow("gpt finds GPT-4")
            << "gpt" << QStringList{"GPT-4/g4/1001", "Bard/g4/1004"} << QStringList{"GPT-4"};
        QTest::newRow("excluded kinds never show")
            << "" << QStringList{"Actor/rp/1", "Chat/ai/2", "Model/g4/3"} << QStringList{"Model"};
        // All three names contain an "a" in either case, so only the kind can be what removes
        // Actor and Chat.
        QTest::newRow("excluded kinds even when matching")
            << "a" << QStringList{"Actor/rp/1", "Chat/ai/2", "Bard/g4/3"} << QStringList{"Bard"};
        // Compared as text, "10" < "1002" < "1010" < "9", which puts Ten first and Nine last. A
        // numeric comparison would start with Nine.
        QTest::newRow("local ids as text")
            << "" << QStringList{"Nine/g4/9", "Ten/g4/10", "B/g4/1010", "A/g4/1002"}
            << QStringList{"Ten", "A", "B", "Nine"};
        // Second keeps its place before First although 1005 is greater than 1000, so local ids
        // play no part among the GPT-3.5 bots.
        QTest::newRow("GPT-3.5 first, in given order")
            << "" << QStringList{"X/g4/1001", "Second/g3/1005", "First/g3/1000"}
            << QStringList{"Second", "First", "X"};
        // G has no local id either, yet it leads the list: the GPT-3.5 rule comes before the one
        // that sends bots without an id to the end.
        QTest::newRow("no local id after the others, in given order")
            << "" << QStringList{"N1/g4", "A/g4/1003", "N2/g4", "G/g3"} << QStringList{"G", "A", "N1", "N2"};
    }
    void candidates()
    {
        QFETCH(QString, searchKey);
        QFETCH(QStringList, peoples);
        QFETCH(QStringList, expected);
        RobotListFixture fixture;
        QList<AIDataChatPeople *> bots;
        for (const QString &text : peoples)
            bots.append(parseBot(fixture, text));
        KSRobotListViewModel model(Type::atRobot, bots, fixture.status);
        model.setSearchKey(searchKey);
        QCOMPARE(RobotListFixture::names(model.candidates()), expected);
    }

    // The expected heights fit 8 plus 30 for each row, with at most five rows counted: 3 rows give
    // 8 + 90 = 98, 5 give 8 + 150 = 158, and 7 stay at 158. An empty list still has a height of 8.
    void listHeight()
    {
        for (const auto &[count, height] : {std::pair{0, 8}, {3, 98}, {5, 158}, {7, 158}})
            QCOMPARE(KSRobotListViewModel::listHeight(count), height);
    }

    // Seven bots give the indexes 0 to 6, and the steps below are one continuous walk: each
    // expected index depends on the one before, so a step added in the middle shifts all that
    // follow.
    void arrowsWrapAround()
    {
        RobotListFixture fixture;
        const QList<AIDataChatPeople *> bots = fixture.bots(7);
        KSRobotListViewModel model(Type::atRobot, bots, fixture.status);
        model.selectInitialRobot();
        QCOMPARE(model.selectedIndex(), 0);
        QCOMPARE(model.selectedId(), bots[0]->id());

        for (int i = 0; i < 4; ++i)
            model.handleKey(Key::downArrow);
        QCOMPARE(model.selectedIndex(), 4);
        model.handleKey(Key::downArrow);
        QCOMPARE(model.selectedIndex(), 5);
        QCOMPARE(model.selectedId(), bots[5]->id());
        // From 5 the first press reaches the last row, 6, and the second wraps to 0.
        model.handleKey(Key::downArrow);
        model.handleKey(Key::downArrow);
        QCOMPARE(model.selectedIndex(), 0);
        model.handleKey(Key::upArrow);
        QCOMPARE(model.selectedIndex(), 6);
        QCOMPARE(model.selectedRobot(), bots[6]);
        // Hovering moves the same highlight that the arrows use, so the next up arrow continues
        // from row 2 to row 1 and not from row 6.
        model.rowHovered(bots[2]);
        QCOMPARE(model.selectedIndex(), 2);
        model.handleKey(Key::upArrow);
        QCOMPARE(model.selectedIndex(), 1);
        model.handleKey(Key::upArrow);
        QCOMPARE(model.selectedIndex(), 0);
        model.handleKey(Key::upArrow);
        QCOMPARE(model.selectedIndex(), 6);

        // The editor's keys: modifiers do not count, other keys do nothing.
        model.handleEditorKey(editorKey(125, true));
        QCOMPARE(model.selectedIndex(), 0);
        model.handleEditorKey(editorKey(126));
        QCOMPARE(model.selectedIndex(), 6);
        model.handleEditorKey(KeyCombo::fromCodes({0})); // A
        QCOMPARE(model.selectedIndex(), 6);
        // A hidden list leaves the editor's keys alone. If it did not, this up arrow would move
        // the highlight from 6 to 5.
        model.setShowListView(false);
        model.handleEditorKey(editorKey(126));
        QCOMPARE(model.selectedIndex(), 6);
    }

    // The only bot is a role-play one, which the filter drops, so the model has a bot but no
    // candidate. Return must then choose nothing and leave the list open.
    void noCandidateIgnoresKeys()
    {
        RobotListFixture fixture;
        KSRobotListViewModel model(Type::atRobot, {fixture.bot(QStringLiteral("Actor"), Kind::rolePlayBot)},
                                   fixture.status);
        QSignalSpy selected(&fixture.status, &GlobalStatus::selectedRobotChanged);
        model.selectInitialRobot();
        QCOMPARE(model.listHeight(), 8);
        for (const Key key : {Key::upArrow, Key::downArrow, Key::returnKey})
            model.handleKey(key);
        // A choice closes the list and logs its event a turn late, so without this call the checks
        // below would pass even if Return had chosen something.
        nextTurn();
        QVERIFY(!model.selectedRobot());
        QVERIFY(model.selectedId().isEmpty());
        QCOMPARE(selected.size(), 0);
        QVERIFY(fixture.status.atRobots.isEmpty());
        QVERIFY(fixture.events.isEmpty());
        QVERIFY(model.showListView());
    }

    // The default bot is selected initially even though its kind keeps it out of the candidates.
    // It then has an id but no index, and the arrows, having no row to start from, leave it
    // selected.
    void defaultBotOutsideTheCandidates()
    {
        RobotListFixture fixture;
        AIDataChatPeople *actor = fixture.bot(QStringLiteral("Actor"), Kind::rolePlayBot);
        QList<AIDataChatPeople *> bots = fixture.bots(3);
        fixture.status.setDefaultRobot(actor);
        KSRobotListViewModel model(Type::defaultRobot, bots << actor, fixture.status);
        model.selectInitialRobot();
        QCOMPARE(model.selectedRobot(), actor);
        QCOMPARE(model.selectedId(), actor->id());
        QCOMPARE(model.selectedIndex(), std::nullopt);
        model.handleKey(Key::downArrow);
        model.handleKey(Key::upArrow);
        QCOMPARE(model.selectedRobot(), actor);

        // The spy is created after setDefaultRobot(), so the one signal it counts comes from
        // Return. That signal is sent although the default bot stays the same.
        QSignalSpy defaults(&fixture.status, &GlobalStatus::defaultRobotChanged);
        model.handleKey(Key::returnKey);
        QCOMPARE(defaults.size(), 1); // chosen again: the header hears it
        QCOMPARE(fixture.status.defaultRobot(), actor);
        QVERIFY(fixture.status.atRobots.isEmpty());
        nextTurn();
        QCOMPARE(fixture.events, QStringList{"Actor"});
    }

    // Reader has local id "1" and Writer "2", so the initial highlight is on Reader, the second
    // bot passed in. The search "wr" leaves only Writer and moves the highlight there; "wrx"
    // matches nothing and closes the list at once, with no turn in between.
    void searchChangeHighlightsOrCloses()
    {
        RobotListFixture fixture;
        const QList<AIDataChatPeople *> bots{fixture.bot(QStringLiteral("Writer"), Kind::gpt4Bot, "2"),
                                             fixture.bot(QStringLiteral("Reader"), Kind::gpt4Bot, "1")};
        KSRobotListViewModel model(Type::atRobot, bots, fixture.status);
        model.selectInitialRobot();
        QCOMPARE(model.selectedRobot(), bots[1]);
        model.setSearchKey(QStringLiteral("wr"));
        QCOMPARE(model.selectedRobot(), bots[0]);
        QVERIFY(model.showListView());

        QSignalSpy closed(&model, &KSRobotListViewModel::showListViewChanged);
        model.setSearchKey(QStringLiteral("wrx"));
        QVERIFY(!model.selectedRobot());
        QCOMPARE(model.selectedId(), bots[0]->id()); // kept, like the highlight's id
        QCOMPARE(closed.size(), 1);
        QVERIFY(!model.showListView());
    }

    void mentionChoice()
    {
        RobotListFixture fixture;
        const QList<AIDataChatPeople *> bots = fixture.bots(2);
        // Set before the spies exist, so that analyze counts only what the choices do. It also
        // makes the later check for false mean something.
        fixture.status.setIsInputAnalyze(true);
        KSRobotListViewModel model(Type::atRobot, bots, fixture.status);
        QSignalSpy selected(&fixture.status, &GlobalStatus::selectedRobotChanged);
        QSignalSpy analyze(&fixture.status, &GlobalStatus::isInputAnalyzeChanged);
        QSignalSpy defaults(&fixture.status, &GlobalStatus::defaultRobotChanged);
        // Starts as false, so the check fails both when the list never closes and when the event
        // is logged before the closing.
        bool closedBeforeLog = false;
        connect(&model, &KSRobotListViewModel::showListViewChanged, this,
                [&] { closedBeforeLog = fixture.events.isEmpty(); });

        model.chooseRobot(bots[1]);
        QCOMPARE(fixture.status.atRobots.size(), 1);
        QCOMPARE(fixture.status.atRobots[0], bots[1]);
        QCOMPARE(fixture.status.selectedRobot(), bots[1]);
        QVERIFY(!fixture.status.isInputAnalyze());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(analyze.size(), 1);
        QCOMPARE(defaults.size(), 0);
        // Closing and the event wait for the next turn.
        QVERIFY(model.showListView());
        QVERIFY(fixture.events.isEmpty());
        nextTurn();
        QVERIFY(!model.showListView());
        QVERIFY(closedBeforeLog);
        QCOMPARE(fixture.events, QStringList{"Bot 2"});

        // The same bot again: no second entry, but selectedRobot and isInputAnalyze are heard again.
        model.setShowListView(true);
        model.chooseRobot(bots[1]);
        QCOMPARE(fixture.status.atRobots.size(), 1);
        QCOMPARE(selected.size(), 2);
        QCOMPARE(analyze.size(), 2);
        // No turn has run since the previous choice, so both of their events are still pending.
        // The single nextTurn() below delivers them in the order of the choices, "Bot 2" before
        // "Bot 1".
        model.chooseRobot(bots[0]);
        QCOMPARE(fixture.status.atRobots.size(), 2);
        nextTurn();
        QCOMPARE(fixture.events, (QStringList{"Bot 2", "Bot 2", "Bot 1"}));
    }

    void rowClickClosesTheTipFirst()
    {
        RobotListFixture fixture;
        const QList<AIDataChatPeople *> bots = fixture.bots(2);
        KSRobotListViewModel model(Type::defaultRobot, bots, fixture.status);
        // All three signals write into this one list, so comparing it checks their order as well
        // as their number.
        QStringList order;
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                [&](const QString &name, const QVariant &payload) {
                    order.append(name + QLatin1Char(':') + payload.toString());
                });
        connect(&fixture.status, &GlobalStatus::defaultRobotChanged, this,
                [&] { order.append(QStringLiteral("chosen")); });
        connect(&model, &KSRobotListViewModel::showListViewChanged, this,
                [&] { order.append(QStringLiteral("closed")); });

        // The click itself only posts the notification that closes the tip. The choice follows in
        // the next turn and, since choosing defers the closing once more, the list closes in the
        // turn after that.
        model.rowClicked(bots[1]);
        QCOMPARE(order, QStringList{"PopViewCloseName:input_robot_Des"});
        nextTurn();
        QCOMPARE(order, (QStringList{"PopViewCloseName:input_robot_Des", "chosen"}));
        nextTurn();
        QCOMPARE(order, (QStringList{"PopViewCloseName:input_robot_Des", "chosen", "closed"}));
        QCOMPARE(fixture.status.defaultRobot(), bots[1]);
        QCOMPARE(fixture.events, QStringList{"Bot 2"});
    }
};

// The guiless main creates a QCoreApplication, which is enough for the event processing in
// nextTurn() and needs no display.
QTEST_GUILESS_MAIN(tst_KSRobotListViewModel)
#include "tst_KSRobotListViewModel.moc"
