/*
 * Drives the quick-command model and the sync run against a fake service and checks both the rows
 * in the store and the requests that went out. The fake process is shared by the tests and reset
 * between them, while the store and the model are made anew in each. The callbacks made by into
 * write to a local variable, and the test runs the event loop until it is filled. Creating for a
 * chat partner and deleting take two calls: the model asks the service, then a handler applies the
 * outcome to the partner or the prompt.
 */
#include "../../Service/ServiceTestSupport.h"
#include "PromptSyncFixture.h"

#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/PromptSyncRun.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// The quick-command model and a whole sync run against the fake service, on a real store file.
class tst_QuickCommandModel : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // done tells that the callback ran. The id alone cannot, since a create may also end with an
    // id that is an empty string.
    struct Outcome
    {
        bool done = false;
        std::optional<QString> id;
        std::optional<ServiceError> error;
    };

    // The callback holds a reference, so the Outcome has to live until it has run; the tests
    // therefore wait for done before they leave scope.
    static QuickCommandModel::CreateCompletion into(Outcome &outcome)
    {
        return [&outcome](const std::optional<QString> &id, const std::optional<ServiceError> &error) {
            outcome = {true, id, error};
        };
    }
    // The outer optional tells that the callback ran, the inner one whether it brought an error.
    // Assigning an empty error gives a filled outer optional around an empty inner one.
    static QuickCommandModel::Completion into(std::optional<std::optional<ServiceError>> &outcome)
    {
        return [&outcome](const std::optional<ServiceError> &error) { outcome = error; };
    }

    int createsSent() { return int(m_fake.requestsTo("/v1/prompt/create").size()); }

    // Runs one sync to its end and returns its success. Background work is then drained and queued
    // events are delivered, so the caller can check the rows at once.
    bool sync(PromptSyncFixture &f, PromptSyncRun &run)
    {
        std::optional<bool> ok;
        // Context object of the connection: it dies with this call, so a second sync with the same
        // run cannot write to the ok of the first.
        QObject guard;
        connect(&run, &PromptSyncRun::finished, &guard, [&ok](bool success) { ok = success; });
        run.start(f.user);
        // QVERIFY cannot be used in a function that returns a value, so a run that hangs aborts
        // the program.
        if (!QTest::qWaitFor([&ok] { return ok.has_value(); }, 60000))
            qFatal("the sync did not end");
        f.store.controller->drainBackgroundTasks();
        QCoreApplication::processEvents();
        return *ok;
    }

    // Returns the first match or nullptr. An uploaded prompt gets a new id, so the tests look for
    // it by name.
    static AIPrompt *named(PromptSyncFixture &f, const QString &name)
    {
        for (AIPrompt *row : f.user->prompts()) {
            if (row->name() == name)
                return row;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // Runs before each test and each data row. The exact request counts below rely on the fake
    // starting afresh.
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void create()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        f.prompt("1", "a", 500);
        f.store.view()->saveData();
        auto *partner = f.store.view()->insert<AIDataChatPeople>();
        f.user->addContactsObject(partner);

        Outcome made;
        model.createPrompt({"Mine", "Do it"}, std::nullopt, into(made));
        QVERIFY(!made.done); // never inside the call
        QTRY_VERIFY(made.done);
        QVERIFY(!made.error);
        AIPrompt *created = f.withId(*made.id);
        QVERIFY(created);
        // A new prompt goes above the first row: 500 - 10 gives 490.
        QCOMPARE(created->sortNumber(), 490.0);
        QVERIFY(created->barPin());
        QCOMPARE(created->inUse(), QStringLiteral("<<chat>>"));
        // No key was given, so one is made from the time in seconds; the check covers just its
        // start.
        QVERIFY(created->key().startsWith("custom_1700000000"));
        std::optional<std::optional<ServiceError>> handled;
        model.handlePromptSaveResult(made.id, made.error, into(handled), partner);
        // Checked without waiting: here the handler calls back inside the call, unlike
        // createPrompt.
        QVERIFY(handled && !*handled);
        QCOMPARE(partner->aiprompt(), created);

        Outcome empty;
        model.createPrompt({"fake:no-data", "x"}, QStringLiteral("k"), into(empty));
        QTRY_VERIFY(empty.done);
        // The id is present but empty. No prompt matches it, so the handler clears the partner's
        // earlier link.
        QCOMPARE(empty.id, QString());
        model.handlePromptSaveResult(empty.id, empty.error, into(handled), partner);
        QCOMPARE(partner->aiprompt(), nullptr);

        Outcome failed;
        model.createPrompt({"fake:error", "x"}, QStringLiteral("k"), into(failed));
        QTRY_VERIFY(failed.done);
        QCOMPARE(*failed.error, (ServiceError{"x", 7}));
        // These are row 1 and Mine: neither the answer without a record nor the refused create
        // left a row behind.
        QCOMPARE(f.user->prompts().size(), 2);
    }

    void edit()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        std::optional<std::optional<ServiceError>> result;
        Outcome made;
        model.createPrompt({"Mine", "Do it"}, QStringLiteral("custom_1"), into(made));
        QTRY_VERIFY(made.done);
        AIPrompt *mine = f.withId(*made.id);

        model.editPrompt(mine, {"Renamed", "Done"}, into(result));
        QTRY_VERIFY(result);
        QVERIFY(!*result);
        QCOMPARE(mine->name(), QStringLiteral("Renamed"));
        // What the card and the sheet show.
        QCOMPARE(mine->localizedName(), QStringLiteral("Renamed"));
        QVERIFY(!f.store.view()->hasChanges());

        m_fake.addScenario({{"path", "/v1/prompt/edit"}, {"times", 1}, {"code", 9}, {"msg", "no"}});
        result.reset();
        model.editPrompt(mine, {"Lost", "Lost"}, into(result));
        QTRY_VERIFY(result);
        QCOMPARE(result->value().code, 9);
        QCOMPARE(mine->name(), QStringLiteral("Renamed")); // the record changes only on success
        QCOMPARE(mine->localizedName(), QStringLiteral("Renamed"));

        // A preset and a local row change locally; nothing is sent.
        const int sent = int(m_fake.requestsTo("/v1/prompt/edit").size());
        // Row 5 has a service id but a preset's key, -6 is a built-in, and the last one has
        // neither id nor key.
        for (AIPrompt *row : {f.prompt("5", "translate", 1), f.prompt("-6", "", 2), f.prompt("", "", 3)}) {
            // Set beforehand, so that the localizedName check below covers a row that already had
            // a display name.
            row->setDisplayName(QStringLiteral("Shown before"));
            result.reset();
            model.editPrompt(row, {"Local", "text"}, into(result));
            // Even without a request, the callback comes after the call has returned.
            QVERIFY(!result);
            QTRY_VERIFY(result);
            QCOMPARE(row->name(), QStringLiteral("Local"));
            QCOMPARE(row->localizedName(), QStringLiteral("Local"));
        }
        QCOMPARE(int(m_fake.requestsTo("/v1/prompt/edit").size()), sent);
    }

    void remove()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        Outcome made;
        model.createPrompt({"Mine", "Do it"}, QStringLiteral("custom_1"), into(made));
        QTRY_VERIFY(made.done);
        AIPrompt *mine = f.withId(*made.id);
        auto *partner = f.store.view()->insert<AIDataChatPeople>();
        f.user->addContactsObject(partner);
        partner->setAiprompt(mine);

        m_fake.addScenario({{"path", "/v1/prompt/update"}, {"times", 1}, {"code", 3}, {"msg", "no"}});
        std::optional<std::optional<ServiceError>> result;
        // deletePrompt asks the service and reports; detaching the row is left to
        // handlePromptDeleteResult, which therefore has to be called from the callback with the
        // error and the row.
        model.deletePrompt(mine, [&](const std::optional<ServiceError> &error) {
            model.handlePromptDeleteResult(error, into(result), mine);
        });
        QTRY_VERIFY(result);
        QVERIFY(*result);
        // Gives a wrongly queued detach the chance to run before the links are checked.
        QCoreApplication::processEvents();
        QCOMPARE(partner->aiprompt(), mine);
        QCOMPARE(mine->user(), f.user);

        result.reset();
        // Records whether the prompt still has its user when the caller is told; result alone
        // cannot show which came first.
        bool userAtCompletion = false;
        model.deletePrompt(mine, [&](const std::optional<ServiceError> &error) {
            model.handlePromptDeleteResult(
                error,
                [&](const std::optional<ServiceError> &e) {
                    result = e;
                    userAtCompletion = mine->user() == f.user;
                },
                mine);
        });
        QTRY_VERIFY(result);
        QVERIFY(userAtCompletion); // the caller hears first
        // Detaching follows after the callback, hence the waiting form. The partner's link goes
        // with it.
        QTRY_COMPARE(mine->user(), nullptr);
        QCOMPARE(partner->aiprompt(), nullptr);
        QVERIFY(!mine->isDeleted()); // detached: messages may link to it

        const int sent = int(m_fake.requestsTo("/v1/prompt/update").size());
        // For a built-in no request goes out, yet the row is detached through the same two calls.
        AIPrompt *local = f.prompt("-3", "", 1);
        result.reset();
        model.deletePrompt(local, [&](const std::optional<ServiceError> &error) {
            model.handlePromptDeleteResult(error, into(result), local);
        });
        QTRY_COMPARE(local->user(), nullptr);
        QCOMPARE(int(m_fake.requestsTo("/v1/prompt/update").size()), sent);
    }

    // destination is a gap in the list as it was before the move: 0 lies above the first row, 3
    // below the last. after gives the numbers by original row, not in the new order.
    void reorder_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QList<double>>("after");
        // At the ends the step is a tenth: 10 - 0.1 gives 9.9 and, in the next row, 30 + 0.1 gives
        // 30.1.
        QTest::newRow("above the first") << QList<int>{2} << 0 << QList<double>{10, 20, 9.9};
        QTest::newRow("below the last") << QList<int>{0} << 3 << QList<double>{30.1, 20, 30};
        // Dropped between 10 and 20, the row takes their mean, 15, so no other row has to be
        // renumbered.
        QTest::newRow("between") << QList<int>{2} << 1 << QList<double>{10, 20, 15};
        // Of the two dragged rows the first one moves; row 1 keeps its 20.
        QTest::newRow("two dragged, one moves") << QList<int>{0, 1} << 3 << QList<double>{30.1, 20, 30};
        // Three rows have no gap 4, so the move is ignored.
        QTest::newRow("beyond the end") << QList<int>{0} << 4 << QList<double>{10, 20, 30};
        QTest::newRow("nothing dragged") << QList<int>{} << 0 << QList<double>{10, 20, 30};
    }
    void reorder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, destination);
        QFETCH(QList<double>, after);
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        const QList<AIPrompt *> list{f.prompt("1", "a", 10), f.prompt("2", "b", 20), f.prompt("3", "c", 30)};
        f.store.view()->saveData();
        model.reorderPrompts(rows, destination, list);
        // QCOMPARE allows doubles a tiny relative difference, so rounding in sums such as 30 + 0.1
        // does no harm.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list[i]->sortNumber(), after[i]);
        QVERIFY(!f.store.view()->hasChanges());
    }

    void upload()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        AIPrompt *local = f.prompt("", "", 1, QStringLiteral("mine"));
        local->setBarPin(true);
        f.store.view()->saveData();
        PromptSync::UploadRecord record = PromptSync::uploadRecord(*local);
        // Migration writes "true" for a pinned row. The same word in capitals does not count, so
        // the uploaded prompt ends up unpinned.
        record["pined"] = QStringLiteral("TRUE");
        Outcome uploaded;
        model.uploadLocalPrompt(record, into(uploaded));
        QTRY_VERIFY(uploaded.done);
        QVERIFY(!uploaded.error);
        // Resolved once the replacement has committed.
        QCOMPARE(f.ids(), QStringList{*uploaded.id});
        QVERIFY(!f.withId(*uploaded.id)->barPin());

        // A record without a key is refused before a request goes out: the create count stays at
        // 1.
        record.remove("key");
        Outcome refused;
        model.uploadLocalPrompt(record, into(refused));
        QTRY_VERIFY(refused.done);
        QVERIFY(refused.error);
        QCOMPARE(createsSent(), 1);
    }

    // Local prompts survive a sync by being uploaded; built-ins the user never changed are dropped;
    // the deletion keeps what the uploads made, and the next sync uploads nothing again.
    void syncUploadsLocalPrompts()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        DefaultPrompts::insertDefaultPrompts(f.user, f.store.view());
        f.withId("-5")->setPrompt(QStringLiteral("My rewrite"));
        f.prompt("", "", 1, QStringLiteral("mine"))->setName(QStringLiteral("Mine"));
        f.prompt("77", "custom_9", 2)->setName(QStringLiteral("Gone at the service"));
        f.store.view()->saveData();

        QVERIFY(sync(f, run));
        // The two are the rewritten -5 and Mine. Row 77 has a service id and is not uploaded, so
        // it is lost when the listing does not name it.
        QCOMPARE(createsSent(), 2);
        QVERIFY(named(f, "Mine"));
        // The local row had an empty id, which toLongLong turns into 0; a number above 100 shows
        // that the service's record took its place.
        QVERIFY(named(f, "Mine")->uniqueId().toLongLong() > 100);
        QVERIFY(!named(f, "Gone at the service"));
        QVERIFY(f.withId("1")); // the service's translate preset
        QVERIFY(!f.withId("-6"));
        QCOMPARE(f.user->prompts().size(), 6); // four presets, two uploads

        // A second store on the file sees one row of the upload.
        PersistenceController other(f.store.dir.filePath(QStringLiteral("store.sqlite")),
                                    KestruneModel::model());
        QString error;
        QVERIFY(other.load(&error));
        QCOMPARE(other.viewContext()->fetch<AIPrompt>(Predicate::eq("name", QStringLiteral("Mine"))).size(),
                 1);

        // The uploaded rows now carry service ids, so the second run finds nothing local to send.
        QVERIFY(sync(f, run));
        QCOMPARE(createsSent(), 2);
        QCOMPARE(f.user->prompts().size(), 6);
    }

    // The second of three uploads fails: the run stops there and deletes nothing; the failed prompt stays
    // on this machine, also when the service accepted it without giving its record.
    void failedUploadDeletesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("refused with a code") << "fake:error";
        QTest::newRow("accepted without its record") << "fake:no-data";
        QTest::newRow("record that does not decode") << "fake:bad-record";
    }
    void failedUploadDeletesNothing()
    {
        QFETCH(QString, name);
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        f.prompt("", "", 1)->setName(QStringLiteral("first"));
        f.prompt("", "", 2)->setName(name);
        f.prompt("", "", 3)->setName(QStringLiteral("third"));
        f.prompt("77", "custom_9", 4);
        f.store.view()->saveData();
        QVERIFY(!sync(f, run));
        QCOMPARE(createsSent(), 2);
        QVERIFY(f.withId("77"));                   // nothing deleted
        QVERIFY(named(f, name));
        // The id is still empty, so the row still counts as local.
        QCOMPARE(named(f, name)->uniqueId(), QString());
        QCOMPARE(f.user->prompts().size(), 4 + 4); // presets merged; the first upload replaced its row
    }

    // Listings that are not whole end the run at once or within the page cap, and delete nothing: the
    // user's prompt keeps its pin and place.
    void brokenListingsDeleteNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply"); // the scenario's answer; empty: the fake's endless listing
        QTest::addColumn<int>("pages");         // listing requests until the run ends
        const QJsonObject one = AINetwork::PromptRecords::Prompt{5, "n", "c", "Valid", false, {"ask"}, "", "", "s", "k", "",
                                                      false, "d"}
                                    .toJson();
        // Builds a listing answer whose pager can contradict its list: the totals used below are
        // higher than what the pages deliver.
        auto page = [](const QJsonArray &list, qint64 total, qint64 size) {
            return QJsonObject{
                {"code", 0},
                {"data", QJsonObject{{"List", list}, {"pager", QJsonObject{{"total", total}, {"page_size", size}, {"page", 1}}}}}};
        };
        // A page size of 0 cannot tell how many pages 5 prompts need. The second page repeats id
        // 5, brings nothing new and so ends the run.
        QTest::newRow("page size 0") << page({one}, 5, 0) << 2;
        QTest::newRow("the same page for every page") << page({one}, 300, 100) << 2;
        // An empty page while 300 prompts are promised ends the run at the first request.
        QTest::newRow("an empty page before the count") << page({}, 300, 100) << 1;
        QTest::newRow("code 0 without data") << QJsonObject{{"json", QJsonObject{{"code", 0}, {"msg", ""}}}} << 1;
        QTest::newRow("code 0 with null data") << QJsonObject{{"code", 0}, {"data", QJsonValue::Null}} << 1;
        // New ids on every page mean that repetition cannot stop the run, so the page cap has to.
        QTest::newRow("a new prompt on every page, without end") << QJsonObject() << PromptSyncRun::maxPages;
    }
    void brokenListingsDeleteNothing()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, pages);
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        AIPrompt *mine = f.prompt("77", "custom_9", 4);
        mine->setBarPin(true);
        f.store.view()->saveData();
        // The endless listing is switched on by a separate request to the fake. Its reply is
        // awaited, so that the switch is in effect before the sync starts.
        if (reply.isEmpty()) {
            QNetworkAccessManager network;
            QNetworkRequest request(m_fake.url("/__fake/prompts/endless"));
            QNetworkReply *sent = network.post(request, QByteArray());
            QTRY_VERIFY(sent->isFinished());
            delete sent;
        } else {
            reply.insert("path", "/v1/prompt/list_all");
            m_fake.addScenario(reply);
        }
        QVERIFY(!sync(f, run));
        QCOMPARE(int(m_fake.requestsTo("/v1/prompt/list_all").size()), pages);
        QVERIFY(run.lastError());
        // Compares pointers: this is the same row, not one deleted and made again.
        QCOMPARE(f.withId("77"), mine);
        QVERIFY(mine->barPin());
        QCOMPARE(mine->sortNumber(), 4.0);
        QCOMPARE(createsSent(), 0);
    }

    void promptCreatedDuringSyncSurvives()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        // Delaying the order answer by 400 ms holds the run open while the create finishes; the
        // isRunning check below makes sure that the two did overlap.
        m_fake.addScenario({{"path", "/v1/prompt/get_order"},
                            {"times", 1},
                            {"delay_ms", 400},
                            {"code", 0},
                            {"data", QJsonObject{}}});
        std::optional<bool> ok;
        connect(&run, &PromptSyncRun::finished, this, [&ok](bool success) { ok = success; });
        // Started by hand, because the sync helper would block until the run has ended.
        run.start(f.user);
        Outcome made;
        model.createPrompt({"Mine", "Do it"}, std::nullopt, into(made));
        QTRY_VERIFY(made.done);
        QVERIFY(run.isRunning());
        QTRY_VERIFY(ok);
        QVERIFY(*ok);
        f.store.controller->drainBackgroundTasks();
        // The prompt may be newer than the listing the run read, so a deletion going by that
        // listing alone would remove it.
        QTRY_VERIFY(f.withId(*made.id));
    }

    void emptyListingLeavesBuiltIns()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        f.prompt("77", "custom_9", 4);
        f.store.view()->saveData();
        // There is no pager and so no promised total: the empty list counts as a whole listing,
        // unlike the empty page with a total of 300 above.
        m_fake.addScenario(
            {{"path", "/v1/prompt/list_all"}, {"code", 0}, {"data", QJsonObject{{"List", QJsonArray()}}}});
        QVERIFY(sync(f, run));
        // Row 77 is deleted, which leaves the user without prompts, and the eight built-ins are
        // put in.
        QTRY_COMPARE(f.user->prompts().size(), 8);
        for (AIPrompt *row : f.user->prompts())
            QVERIFY(DefaultPrompts::isLocalDefault(*row));

        // A failed listing deletes nothing.
        m_fake.reset();
        m_fake.addScenario({{"path", "/v1/prompt/list_all"}, {"code", 5}, {"msg", "busy"}});
        QVERIFY(!sync(f, run));
        QCOMPARE(f.user->prompts().size(), 8);
    }
};

QTEST_GUILESS_MAIN(tst_QuickCommandModel)
#include "tst_QuickCommandModel.moc"
