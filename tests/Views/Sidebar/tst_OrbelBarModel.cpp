/*
 * Drives OrbelBaseModel, which answers what the panel shows, and OrbelBarModel, which picks and
 * edits the conversation inside it. Each test sets up users, groups and conversations through the
 * fixture, calls the models directly without a view, then checks both the returned objects and
 * what the group or the store now holds. The stale state and notice checks are static calls that
 * need no model instance. The fixture is rebuilt around every run, so no test sees another's data.
 */
#include "SideBarRootFixture.h"

#include "Core/Chat/ChatStatus.h"
#include "Models/Sidebar/OrbelBarModel.h"
#include "Models/Sidebar/OrbelBaseModel.h"

#include <QSignalSpy>
#include <QTest>

// The side bar's root decisions on a real store: what the panel shows, which conversation, the history's
// edits, the repair of a stale chat state and the context-cleared notice.
class tst_OrbelBarModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<SideBarRootFixture> f;

    // The group is looked up once, at construction, so a test has to make the user's group before
    // calling this. The model gets plain pointers into the fixture and must be gone before
    // cleanup() resets it; a local in the test function is.
    std::unique_ptr<OrbelBarModel> root(AIUser *user)
    {
        return std::make_unique<OrbelBarModel>(user, OrbelBaseModel::firstGroupOf(user), f->view(),
                                               f->actions.get());
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so every row
    // starts on a new store. If the start fails here, the test body is not run.
    void init()
    {
        f = std::make_unique<SideBarRootFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    // Nothing without a default user or with the switch off; the fill alone without a group chat; the
    // newest default user's first group otherwise.
    void whatThePanelShows()
    {
        // Made before any user exists, so the later answers can only be right if the model follows
        // changes in the store.
        OrbelBaseModel base(f->view(), f->bar.context.orbelEnabled);
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::nothing);
        f->user(true, false); // not a default user
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::nothing);

        QSignalSpy changed(&base, &OrbelBaseModel::contentChanged);
        AIUser *older = f->user(true, true, 1);
        AIUser *newer = f->user(true, true, 2);
        QCOMPARE(base.user(), newer);
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::fill);
        // The older user's group must not count: the panel goes by the newer user, who still has
        // none, and stays at the fill.
        f->groupOf(older);
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::fill);
        AIDataChatGroup *group = f->groupOf(newer);
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::root);
        QCOMPARE(base.group(), group);

        // Drops the signals caused by adding users and groups, so the count of 2 below is exactly
        // one for off and one for on.
        changed.clear();
        f->bar.context.orbelEnabled.send({false, true});
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::nothing);
        f->bar.context.orbelEnabled.send({true, true});
        QCOMPARE(base.shows(), OrbelBaseModel::Shows::root);
        QCOMPARE(changed.count(), 2);
    }

    // Without an open conversation: a new one when the group has none, else the oldest, also when the
    // open id names no conversation of the group. An open one stays.
    void chooseSession_data()
    {
        QTest::addColumn<int>("conversations");
        QTest::addColumn<QString>("openId");
        QTest::addColumn<int>("shown"); // index by age, -1: a new one
        QTest::newRow("none: a new one") << 0 << QString() << -1;
        QTest::newRow("no open id: the oldest") << 3 << QString() << 0;
        QTest::newRow("a stale id: the oldest") << 3 << QStringLiteral("gone") << 0;
        QTest::newRow("an open one stays") << 3 << QStringLiteral("#2") << 2;
    }
    void chooseSession()
    {
        QFETCH(int, conversations);
        QFETCH(QString, openId);
        AIUser *user = f->user();
        AIDataChatGroup *group = f->groupOf(user);
        QList<AIDataChatSession *> made;
        for (int i = 0; i < conversations; ++i)
            made.append(f->conversation(group, 10 - i)); // made newest first: age order differs
        // With three conversations the loop passes 10, 9, 8; reversed they stand as 8, 9, 10, so
        // index 0 is the oldest, as the "shown" column expects.
        std::reverse(made.begin(), made.end());
        // A "#n" stands for the id of the conversation at age index n, since real ids exist only
        // now: "#2" becomes the id of the newest of three. "gone" is passed on as it is and
        // matches none.
        if (openId.startsWith(QLatin1Char('#')))
            openId = made.at(openId.mid(1).toInt())->id();
        group->setChatSessionId(openId);
        f->view()->saveData();

        auto model = root(user);
        model->chooseSession();
        QVERIFY(model->session());
        // The choice is also written back to the group, replacing an empty or stale id.
        QCOMPARE(group->chatSessionId(), model->session()->id());
        QFETCH(int, shown);
        if (shown < 0) {
            QCOMPARE(group->sessions().size(), 1);
            // Counted with SQL so that the new conversation must have reached the store's table,
            // not just the group's list in memory.
            QCOMPARE(f->rows(QStringLiteral("SELECT COUNT(*) FROM AIDataChatSession")), 1);
        } else {
            QCOMPARE(model->session(), made.at(shown));
            QCOMPARE(group->sessions().size(), conversations);
        }
    }

    void renameAndDeleteThroughTheHistory()
    {
        AIUser *user = f->user();
        AIDataChatGroup *group = f->groupOf(user);
        AIDataChatSession *kept = f->conversation(group, 1, QStringLiteral("Trip"), true);
        auto model = root(user);
        ChatHistoryEdits &edits = model->edits();

        // The session to edit is set first because beginRename() takes the starting name from it.
        edits.chatRightData().setEditSession(kept);
        edits.beginRename();
        QCOMPARE(edits.newSessionName(), QStringLiteral("Trip"));
        // An empty name is not kept: finishing the rename puts "new session" in its place and
        // still marks the name as edited.
        edits.setNewSessionName(QString());
        edits.finishRename(true);
        QCOMPARE(kept->name(), QStringLiteral("new session"));
        QVERIFY(kept->nameEdited());
        QVERIFY(!edits.chatRightData().editSession());

        edits.chatRightData().setDeleteSession(kept);
        edits.finishDelete(false);
        QVERIFY(!edits.chatRightData().deleteSession());
        // Lets queued work run before counting, so a deletion that was merely postponed would show
        // up too.
        QCoreApplication::processEvents();
        QCOMPARE(group->sessions().size(), 1);
    }

    // A busy state the engine does not stream becomes "none" and its waiting answers fail; a streamed or
    // idle conversation is left alone. Nothing is saved.
    void repairStaleChatState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("receiving") << ChatStatus::receiving << true;
        QTest::newRow("sending") << ChatStatus::sending << true;
        QTest::newRow("waitReceive") << ChatStatus::waitReceive << true;
        QTest::newRow("receiveComplete") << ChatStatus::receiveComplete << true;
        QTest::newRow("none") << ChatStatus::none << false;
        QTest::newRow("absent") << QString() << false;
        // An unrecognised status is left as it is: the repair acts on the known busy states, not
        // on everything other than "none".
        QTest::newRow("unknown") << QStringLiteral("paused") << false;
    }
    void repairStaleChatState()
    {
        QFETCH(QString, status);
        QFETCH(bool, repaired);
        AIDataChatGroup *group = f->groupOf(f->user());
        AIDataChatSession *session = f->conversation(group, 1, {}, true);
        session->setChatStatus(status);
        AIDataChatMessage *waiting = f->message(session, ChatStatus::waitReceive);
        QCOMPARE(OrbelBarModel::repairStaleChatState(session, f->actions.get()), repaired);
        QCOMPARE(session->chatStatus(), repaired ? ChatStatus::none : status);
        QCOMPARE(waiting->isError(), repaired);
        // Relies on the setup leaving nothing unsaved; the pending change in the repaired rows is
        // then the repair's own, still waiting for a save.
        QCOMPARE(f->view()->hasChanges(), repaired);
    }

    void streamingConversationKeepsItsState()
    {
        AIDataChatPeople *bot = f->partner(f->user());
        AIDataChatSession *session = f->conversation(bot, 1, {}, true);
        // Kept apart because its byte length is the cut point given to the scenario below, which
        // falls exactly between the two pieces of the answer.
        const QByteArray first =
            ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("Part"), false);
        f->streamScenario(
            first + ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("Part two"), true),
            {int(first.size())}, 3000);
        f->engine->send(f->request(session, QStringLiteral("hello"), {bot}));
        // The repair must not be tried until the engine lists this conversation as running; before
        // that it would look stale.
        QTRY_VERIFY(f->engine->currentSessions().contains(session->id()));
        // The same status is repaired in the table above, so the running stream is what makes the
        // difference here.
        session->setChatStatus(ChatStatus::receiving);
        QVERIFY(!OrbelBarModel::repairStaleChatState(session, f->actions.get()));
        QCOMPARE(session->chatStatus(), ChatStatus::receiving);
        // Ends the run before cleanup() takes the engine down.
        f->engine->stopGenerating(session);
    }

    void clearedNotice()
    {
        AIDataChatGroup *group = f->groupOf(f->user());
        AIDataChatSession *only = f->conversation(group, 1, {}, true);
        QVERIFY(!OrbelBarModel::showsClearedNotice(only, group));
        // The same group now has two conversations and the newer one is empty, which brings the
        // notice; its first message below takes it away again.
        AIDataChatSession *fresh = f->conversation(group, 2, {}, true);
        QVERIFY(OrbelBarModel::showsClearedNotice(fresh, group));
        f->message(fresh);
        QVERIFY(!OrbelBarModel::showsClearedNotice(fresh, group));
    }
};

QTEST_MAIN(tst_OrbelBarModel)
#include "tst_OrbelBarModel.moc"
