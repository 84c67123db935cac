/*
 * Checks the model behind the chat pane without any widgets: which conversation it offers for the
 * chats tab's command, and what renaming and deleting leave in the store. A test fills the store
 * through HomeFixture, selects a contact in home.dispatch, and drives a model through its
 * ChatRightData and the finish calls. Names and rows are read back by SQL, so a change that stayed
 * in memory does not pass. Deletions run after finishDelete has returned, so their effects are
 * awaited. The last test deletes a conversation while a fake service is still streaming its
 * answer.
 */
#include "HomeFixture.h"

#include "Core/Chat/ChatStatus.h"
#include "Store/Engine/LiveFetch.h"
#include "Models/Home/KSAppHomeViewChatRightModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Only an upper limit, longer than the 5 seconds QTRY macros wait by default; they return as soon
// as the check holds.
constexpr int kWaitMs = 10000;

// Critical messages (a failed save among them) while it lives.
struct CriticalLog
{
    // Clears the shared list first, so messages from an earlier instance do not count. While it
    // lives, messages of the other types are dropped, not passed on to the previous handler.
    CriticalLog()
    {
        messages().clear();
        previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    messages().append(text);
            });
    }
    // Puts back the handler found at construction, so nested instances have to end in reverse
    // order.
    ~CriticalLog() { qInstallMessageHandler(previous); }
    // Static because qInstallMessageHandler takes a plain function pointer: the lambda cannot
    // capture the instance and has to reach the list without it.
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};
} // namespace

class tst_KSAppHomeViewChatRightModel : public QObject
{
    Q_OBJECT

    HomeFixture home;

    // Built by each test when it needs one, over the shared dispatch and view context, and
    // destroyed with the test's local variable. What was selected before the call is the state the
    // model starts from.
    std::unique_ptr<KSAppHomeViewChatRightModel> model()
    {
        return std::make_unique<KSAppHomeViewChatRightModel>(home.dispatch, home.view(), home.actions.get());
    }

    // Reads the row itself, not the object in memory. A row named "Trip plans" with nameEdited set
    // gives "Trip plans (edited)"; a missing row or a failed query gives "<gone>", which differs
    // from the empty string of an unnamed conversation.
    QString sessionName(const QString &id)
    {
        QSqlQuery query(home.store->store()->connection());
        query.prepare(QStringLiteral("SELECT name, nameEdited FROM AIDataChatSession WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec() || !query.next())
            return QStringLiteral("<gone>");
        return query.value(0).toString() +
               (query.value(1).toBool() ? QStringLiteral(" (edited)") : QString());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(home.start()); }
    // Only the commands are reset. Rows of earlier tests stay in the store, so each test makes its
    // own contacts and counts only what belongs to them.
    void init() { home.dispatch.resetCommands(); }

    // The placeholder shows without a partner, without a conversation matching the open id, and without an
    // API configuration; else the partner's open conversation.
    void chooseWhatShows_data()
    {
        QTest::addColumn<bool>("partner");
        // The text "open" is replaced by the real id of the second conversation; other values are
        // stored as they stand.
        QTest::addColumn<QString>("openId");
        QTest::addColumn<bool>("apiConfig");
        QTest::addColumn<bool>("shows");
        QTest::newRow("no partner") << false << "open" << true << false;
        QTest::newRow("no open conversation") << true << "" << true << false;
        QTest::newRow("open id names nothing") << true << "gone" << true << false;
        QTest::newRow("no API configuration") << true << "open" << false << false;
        QTest::newRow("open conversation") << true << "open" << true << true;
    }

    void chooseWhatShows()
    {
        QFETCH(bool, partner);
        QFETCH(QString, openId);
        QFETCH(bool, apiConfig);
        QFETCH(bool, shows);
        AIDataChatPeople *contact = home.partner(home.user(apiConfig));
        // A second conversation is there so that falling back to some other one, instead of
        // showing the placeholder, would be noticed.
        home.conversation(contact, 1, QStringLiteral("older"));
        AIDataChatSession *open = home.conversation(contact, 2, QStringLiteral("open"));
        contact->setChatSessionId(openId == QLatin1String("open") ? open->id() : openId);
        home.view()->saveData();
        if (partner)
            home.dispatch.select(contact, TabIndex::chat);
        auto pane = model();
        QCOMPARE(pane->content().has_value(), shows);
        if (shows) {
            QCOMPARE(pane->content()->session, open);
            QCOMPARE(pane->content()->contact, contact);
            QCOMPARE(pane->content()->apiConfig, contact->user()->apiConfig());
        }
        // The list follows the partner alone: with the open id "gone" there is no content, yet
        // both conversations are listed.
        QCOMPARE(pane->sessions().rowCount(), partner ? 2 : 0);
    }

    // The pane follows the partner's choice of conversation, and the chats tab's choice of partner.
    void followsTheOpenConversation()
    {
        AIDataChatPeople *contact = home.partner(home.user());
        AIDataChatSession *first = home.conversation(contact, 1, {}, true);
        AIDataChatSession *second = home.conversation(contact, 2);
        auto pane = model();
        // Attached while no command is set and the model shows nothing, so the first selection is
        // counted too.
        QSignalSpy changes(pane.get(), &KSAppHomeViewChatRightModel::contentChanged);
        home.dispatch.select(contact, TabIndex::chat);
        QCOMPARE(pane->content()->session, first);
        contact->setChatSessionId(second->id());
        QCOMPARE(pane->content()->session, second);
        home.view()->saveData(); // a save that changes nothing shown is no change
        // One change for the selection and one for the new open id; the save added none.
        QCOMPARE(changes.count(), 2);
        // A create command names no contact, so the pane has no conversation to show.
        home.dispatch.setCommand(TabIndex::chat, ListViewSelectDispatch::DispatchCommand::create());
        QVERIFY(!pane->content());
    }

    void rename_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("typed");
        // Written in the form sessionName returns, with the suffix standing for the nameEdited
        // column.
        QTest::addColumn<QString>("stored");
        QTest::newRow("a name") << true << "Trip plans"
                                << "Trip plans (edited)";
        // An empty name is replaced by a default one and still counts as edited by the user.
        QTest::newRow("empty") << true << ""
                               << "new session (edited)";
        // Three typed spaces and the suffix's own space make four. The name is not trimmed, so it
        // does not count as empty.
        QTest::newRow("spaces stay as typed") << true << "   "
                                              << "    (edited)";
        QTest::newRow("cancelled") << false << "Trip plans"
                                   << "Before";
    }

    void rename()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        AIDataChatSession *session = home.chosenConversation(QStringLiteral("Before"));
        auto pane = model();
        ChatRightData &data = pane->chatRightData();
        data.setShowHistory(true);
        data.setEditSession(session);
        // Has to follow setEditSession, since the field starts with the name of the conversation
        // being edited.
        pane->beginRename();
        QCOMPARE(pane->newSessionName(), QStringLiteral("Before"));
        pane->setNewSessionName(typed);
        pane->finishRename(confirmed);
        // Nothing is saved by the test in between, so finishRename must have written the name to
        // the database itself.
        QCOMPARE(sessionName(session->id()), stored);
        QCOMPARE(data.editSession(), nullptr);
        QCOMPARE(pane->newSessionName(), QString());
        QVERIFY(data.showHistory()); // the history stays open beneath
    }

    // Choosing another partner (any command change) closes the history, the rename and the delete
    // confirmation and stores nothing; an answer that comes after that changes nothing either.
    void commandChangeClosesEverythingUnsaved()
    {
        AIDataChatSession *session = home.chosenConversation(QStringLiteral("Before"));
        auto pane = model();
        ChatRightData &data = pane->chatRightData();
        data.setShowHistory(true);
        data.setDeleteSession(session);
        data.setEditSession(session);
        pane->setNewSessionName(QStringLiteral("typed"));

        // The new partner belongs to the same user; the changed command alone has to close
        // everything.
        home.dispatch.select(home.partner(session->chatRecipient()->user()), TabIndex::chat);
        QVERIFY(!data.showHistory());
        QCOMPARE(data.editSession(), nullptr);
        QCOMPARE(data.deleteSession(), nullptr);
        QCOMPARE(pane->newSessionName(), QString());
        // Both conversations to act on are null by now, so the late confirmations have nothing to
        // rename or delete.
        pane->finishRename(true);
        pane->finishDelete(true);
        // Gives a deletion that was wrongly queued its turn, so that the check below would find
        // the row gone.
        QCoreApplication::processEvents();
        QCOMPARE(sessionName(session->id()), QStringLiteral("Before"));
    }

    // Deleting another conversation keeps the chat; deleting the open one shows the newest remaining one;
    // deleting the last one shows a new, empty conversation. The confirmation closes at once, the
    // deletion follows on the view context's next turn.
    void deleteConversations()
    {
        AIDataChatPeople *contact = home.partner(home.user());
        // The second argument sets the age, 1 being the oldest. The row count goes 3, 2, 1 and
        // stays at 1, as a new conversation takes the place of the last one.
        AIDataChatSession *oldest = home.conversation(contact, 1);
        AIDataChatSession *open = home.conversation(contact, 2, {}, true);
        AIDataChatSession *newest = home.conversation(contact, 3);
        home.dispatch.select(contact, TabIndex::chat);
        auto pane = model();
        ChatRightData &data = pane->chatRightData();

        data.setDeleteSession(oldest);
        pane->finishDelete(false);
        QCOMPARE(data.deleteSession(), nullptr);
        // Deletions are deferred, so without this turn a cancelled one that ran anyway would go
        // unseen.
        QCoreApplication::processEvents();
        QCOMPARE(pane->sessions().rowCount(), 3);

        // Copied now, because the object cannot be asked once it is deleted.
        const QString oldestId = oldest->id();
        data.setDeleteSession(oldest);
        pane->finishDelete(true);
        QCOMPARE(data.deleteSession(), nullptr);
        QCOMPARE(pane->sessions().rowCount(), 3); // not yet
        QTRY_COMPARE(pane->sessions().rowCount(), 2);
        QCOMPARE(sessionName(oldestId), QStringLiteral("<gone>"));
        QCOMPARE(pane->content()->session, open);

        data.setDeleteSession(open);
        pane->finishDelete(true);
        QTRY_COMPARE(pane->sessions().rowCount(), 1);
        QCOMPARE(pane->content()->session, newest);

        data.setDeleteSession(newest);
        pane->finishDelete(true);
        // The first half guards the dereference on a turn where the pane has no content.
        QTRY_VERIFY(pane->content() && pane->content()->session != newest);
        AIDataChatSession *fresh = pane->content()->session;
        // The new conversation also becomes the partner's open one.
        QCOMPARE(fresh->id(), contact->chatSessionId());
        QVERIFY(fresh->messages().isEmpty());
        QCOMPARE(pane->sessions().rowCount(), 1);
        // An empty string, not "<gone>", shows that the row exists, without a name and not marked
        // as edited.
        QCOMPARE(sessionName(fresh->id()), QString()); // saved
    }

    // A conversation whose answer is still streaming is stopped before it is deleted: the stream ends and
    // the service hears of the stop, nothing more reaches the deleted rows or the partner's preview, and
    // no save fails. One bot, and a group whose second bot never answers (its answer is written last).
    void deletingAStreamingConversationStopsItFirst_data()
    {
        QTest::addColumn<QStringList>("models");
        QTest::newRow("bot") << QStringList{QStringLiteral("gpt-4")};
        QTest::newRow("group") << QStringList{QStringLiteral("gpt-4"), QStringLiteral("claude2")};
    }

    void deletingAStreamingConversationStopsItFirst()
    {
        QFETCH(QStringList, models);
        CriticalLog log;
        AIUser *owner = home.user();
        QList<AIDataChatPeople *> bots;
        for (const QString &model : std::as_const(models))
            bots.append(home.partner(owner, model));
        // With one model the contact is the bot itself; with two it is a group of both, owned by
        // the same user.
        AIDataContact *contact = bots.first();
        if (bots.size() > 1) {
            AIDataChatGroup *group = home.group(bots);
            group->setUser(owner);
            contact = group;
        }
        AIDataChatSession *session = home.conversation(contact, 1, {}, true);
        const qint64 sessionKey = session->primaryKey();
        // The fake service keeps its requests across the data rows, so the last check compares
        // against this count.
        const int stopsBefore = home.fake.requestsTo(QStringLiteral("/v1/completion/mark-user-stop")).size();
        const QByteArray first =
            ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("Partial"), false);
        // The body is cut after the first piece and the rest held back for 1500 ms. That is the
        // window in which the deletion has to happen, and the later wait of 2000 ms must stay
        // longer than it.
        home.streamScenario(first + ChatEngineFixture::piece(QStringLiteral("gpt-4"),
                                                             QStringLiteral("Partial and more"), true),
                            {int(first.size())}, 1500);
        AIChatManage::Send send = home.request(session, QStringLiteral("hi"), bots);
        send.isAtRobot = bots.size() > 1;
        home.engine->send(send);
        // The first arg() fills %1 with the key and leaves %2, which the next arg() call fills
        // with the text to look for.
        const QString answered =
            QStringLiteral("SELECT count(*) FROM AIDataChatMessage WHERE session = %1 AND "
                           "message = '%2'")
                .arg(sessionKey);
        // Waits until the partial answer is stored, so the deletion meets a conversation with rows
        // already written and the stream still open.
        QTRY_COMPARE_WITH_TIMEOUT(home.rows(answered.arg(QStringLiteral("Partial"))), 1, kWaitMs);

        home.dispatch.select(contact, TabIndex::chat);
        auto pane = model();
        pane->chatRightData().setDeleteSession(session);
        pane->finishDelete(true);
        // Checked without a turn of the event loop: the engine is stopped inside finishDelete,
        // before the rows are deleted.
        QVERIFY(!home.engine->cancelBlocks().contains(session->id()));

        QTRY_COMPARE_WITH_TIMEOUT(
            home.rows(QStringLiteral("SELECT count(*) FROM AIDataChatSession WHERE pk = %1").arg(sessionKey)),
            0, kWaitMs);
        // Past the rest of the stream and its last write.
        QTest::qWait(2000);
        // Finishes the engine's pending writes first, then handles what they may have posted to
        // this thread; a late row would be in the store by the counts below.
        home.engine->drainWrites();
        QCoreApplication::processEvents();
        QCOMPARE(
            home.rows(
                QStringLiteral("SELECT count(*) FROM AIDataChatMessage WHERE session = %1").arg(sessionKey)),
            0);
        // Looks for messages whose session key names no existing conversation, in case a late
        // write came back under a deleted one.
        QCOMPARE(
            home.rows(QStringLiteral("SELECT count(*) FROM AIDataChatMessage WHERE session IS NOT NULL AND "
                                     "session NOT IN (SELECT pk FROM AIDataChatSession)")),
            0);
        QVERIFY(contact->recentChatText() != QLatin1String("Partial and more"));
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join(QLatin1Char('\n'))));
        // Exactly one stop is reported, for the group with two bots as well as for the single bot.
        QCOMPARE(home.fake.requestsTo(QStringLiteral("/v1/completion/mark-user-stop")).size(),
                 stopsBefore + 1);
        // The partner goes on with a new, empty conversation.
        QVERIFY(pane->content());
        QVERIFY(pane->content()->session->messages().isEmpty());
    }
};

// Makes only a QCoreApplication, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(tst_KSAppHomeViewChatRightModel)
#include "tst_KSAppHomeViewChatRightModel.moc"
