/*
 * Runs the prompt sync steps one at a time against a small store and compares the rows they leave
 * behind. The steps share the user's rows and a map of earlier pins and places: buildOldPromptMap
 * makes it from the old rows, syncServerPrompts takes pins from it and applyPromptOrder takes
 * places. Migration has to come before deletion, because deletePromptsNotIn also removes rows that
 * have no service id yet. The expected times are 1700000000000 plus steps of 10, so the tests
 * count on a clock that stands still.
 */
#include "PromptSyncFixture.h"

#include "Core/Prompts/DefaultPrompts.h"

#include <QTest>

// The sync steps on the store, without the service: merging pages, order, migration, deletion.
class tst_PromptSync : public QObject
{
    Q_OBJECT
    using Map = PromptSync::OldPromptMap;

private Q_SLOTS:
    // Two records with id 12 in one listing give one row and one id. The later record wins, so the
    // row takes its name and its use list, where "ask" is stored as chat.
    void mergeRules()
    {
        PromptSyncFixture f;
        PromptSync::Record first = f.record(12, QStringLiteral("summarize"));
        PromptSync::Record later =
            f.record(12, QStringLiteral("summarize"), {QStringLiteral("ask"), QStringLiteral("read")},
                     QStringLiteral("Later"));
        const QStringList ids =
            PromptSync::syncServerPrompts(f.user, {}, QList<PromptSync::Record>{first, later});
        QCOMPARE(ids, QStringList{"12"});
        QCOMPARE(f.user->prompts().size(), 1);
        AIPrompt *merged = f.withId("12");
        QCOMPARE(merged->name(), QStringLiteral("Later"));
        QCOMPARE(merged->inUse(), QStringLiteral("<<chat>>,<<read>>"));

        // Listed again, the stored row is updated in place.
        later.content = QStringLiteral("new text");
        PromptSync::syncServerPrompts(f.user, {}, QList<PromptSync::Record>{later});
        QCOMPARE(f.user->prompts().size(), 1);
        // Reading through the pointer taken earlier shows that the row object itself was changed,
        // not replaced.
        QCOMPARE(merged->prompt(), QStringLiteral("new text"));
        QVERIFY(PromptSync::syncServerPrompts(f.user, {}, std::nullopt).isEmpty());
    }

    void pins()
    {
        PromptSyncFixture f;
        // The first translate prompt is pinned and a flag goes into the local settings; with the
        // flag set, the second one, id 2, stays unpinned.
        PromptSync::syncServerPrompts(f.user, {}, QList<PromptSync::Record>{f.record(1, "translate")});
        QVERIFY(f.withId("1")->barPin());
        QVERIFY(f.defaults.localStorage().boolValue(PromptSync::translatePinnedKey()));
        PromptSync::syncServerPrompts(f.user, {}, QList<PromptSync::Record>{f.record(2, "translate")});
        QVERIFY(!f.withId("2")->barPin());

        // The earlier state carries a built-in's pin and place over to the service key that replaces it.
        const Map map{{"explain_this", {{"pined", true}, {"sortIndex", 1234.0}}},
                      {"7", {{"pined", "TRUE"}, {"sortIndex", 5.0}}}};
        PromptSync::syncServerPrompts(
            f.user, map, QList<PromptSync::Record>{f.record(3, "explain_this"), f.record(7, "other")});
        QVERIFY(f.withId("3")->barPin());
        QVERIFY(!f.withId("7")->barPin()); // "pined" must be a flag
        // A place in the map beats the position in the order list: position 0 would give the
        // current time, but the map's 1234 is used.
        PromptSync::applyPromptOrder(f.user, map, {"explain_this"});
        QCOMPARE(f.withId("3")->sortNumber(), 1234.0);
        QCOMPARE(f.withId("3")->barSortIndex(), 1234);
    }

    void order()
    {
        PromptSyncFixture f;
        f.prompt("1", "a", 1);
        f.prompt("2", "b", 2);
        f.prompt("-8", "", 3);
        f.prompt("4", "c", 4);
        const double t = 1700000000000.0;
        // Ten times the position is added to the time, and an entry may be a key or an id: b is at
        // 0, 4 at 2 and a at 3, giving t, t + 20 and t + 30.
        PromptSync::applyPromptOrder(f.user, {}, {"b", "missing", "4", "a"});
        QCOMPARE(f.withId("2")->sortNumber(), t);
        QCOMPARE(f.withId("4")->sortNumber(), t + 20); // the unknown key keeps its position
        QCOMPARE(f.withId("4")->barSortIndex(), 2);
        QCOMPARE(f.withId("1")->sortNumber(), t + 30);
        QCOMPARE(f.withId("-8")->sortNumber(), t + 40); // formatting last: four prompts
        QCOMPARE(f.withId("-8")->barSortIndex(), 4);

        PromptSyncFixture g;
        g.prompt("1", "a", 1);
        g.prompt("9", "formatting", 2);
        // With an empty order row 1 keeps its number, while formatting still goes last: two
        // prompts give t + 2 * 10. Here it is known by its key, above by its id -8.
        PromptSync::applyPromptOrder(g.user, {}, {});
        QCOMPARE(g.withId("1")->sortNumber(), 1.0);
        QCOMPARE(g.withId("9")->sortNumber(), t + 20);
    }

    void migration()
    {
        PromptSyncFixture f;
        DefaultPrompts::insertDefaultPrompts(f.user, f.store.view());
        f.withId("-5")->setPrompt(QStringLiteral("My own rewrite"));
        // An earlier built-in text counts as unchanged, so this row is dropped, whereas the
        // rewritten -5 is kept for upload.
        f.withId("-8")->setPrompt(DefaultPrompts::previousFormattingTemplate());
        AIPrompt *mine = f.prompt("", "", 1, QStringLiteral("mine"));
        mine->setBarPin(true);
        f.prompt("55", "custom_1", 2);
        f.store.view()->saveData();

        const QList<PromptSync::UploadRecord> records =
            PromptSync::migrateLocalPrompts(f.user, *f.store.view());
        // Row 55 already has a service id, so it stays but gets no upload record.
        QCOMPARE(f.ids(), (QStringList{"", "-5", "55"}));
        QVERIFY(!f.store.view()->hasChanges());
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0]["name"], f.withId("-5")->name());
        QCOMPARE(records[0]["prompt"], QStringLiteral("My own rewrite"));
        QCOMPARE(records[0]["pined"], QStringLiteral("false"));
        QCOMPARE(records[0]["key"], QStringLiteral("custom_1700000000"));
        QCOMPARE(records[1]["pined"], QStringLiteral("true"));
        QCOMPARE(records[1]["objectID"],
                 mine->objectID().uriRepresentation(f.store.controller->store()->storeId()).toString());
    }

    // Without a row -8 the old map is empty, and migration drops the numbered rows, even 31, which
    // has a service id like the 55 kept above. What remains is the row without an id, and it is
    // handed back for upload.
    void legacyMigration()
    {
        PromptSyncFixture f;
        f.prompt("-2", "", 1)->setName(QStringLiteral("Similar pages"));
        f.prompt("-9", "", 2);
        f.prompt("31", "custom_2", 3);
        f.prompt("", "", 4, QStringLiteral("not uploaded"));
        QVERIFY(PromptSync::buildOldPromptMap(f.user).isEmpty());
        const QList<PromptSync::UploadRecord> records =
            PromptSync::migrateLocalPrompts(f.user, *f.store.view());
        QCOMPARE(f.ids(), QStringList{""});
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0]["prompt"], QStringLiteral("not uploaded"));
    }

    void oldPromptMap()
    {
        PromptSyncFixture f;
        QVERIFY(PromptSync::buildOldPromptMap(f.user).isEmpty()); // no formatting built-in
        f.prompt("-8", "", 5);
        f.prompt("-6", "", 3)->setBarPin(true);
        f.prompt("40", "custom_1", 9);
        // Rows are taken from the highest sortNumber down, 9, 5, 3, and numbered upward in steps
        // of 10, so 40 comes first. The built-ins go in under their service key, row 40 under its
        // id.
        const Map map = PromptSync::buildOldPromptMap(f.user);
        const double now = 1700000000000.0;
        QCOMPARE(map.value("40").value("sortIndex").toDouble(), now);
        QCOMPARE(map.value("formatting").value("sortIndex").toDouble(), now + 10);
        QCOMPARE(map.value("translate").value("sortIndex").toDouble(), now + 20);
        QCOMPARE(map.value("translate").value("pined"), QVariant(true));
    }

    // The deletion removes what the listing did not name, keeps what the service created meanwhile, and
    // reports when nothing is left.
    void deletion()
    {
        PromptSyncFixture f;
        f.prompt("1", "a", 1);
        f.prompt("2", "b", 2);
        f.prompt("-3", "", 3);
        f.prompt("", "", 4);
        // Id 2 is noted while the record is open and so survives a listing that names just 1. The
        // local rows, -3 and the one without an id, are removed.
        PromptSync::openCreatedRecord();
        PromptSync::noteCreated("2");
        QVERIFY(!PromptSync::deletePromptsNotIn(f.user, {"1"}));
        QCOMPARE(f.ids(), (QStringList{"1", "2"}));
        PromptSync::closeCreatedRecord();
        // With the record closed, id 2 has no protection left, so an empty listing clears the
        // user's prompts and the result is true.
        QVERIFY(PromptSync::deletePromptsNotIn(f.user, {}));
        QVERIFY(!f.store.view()->hasChanges());
    }
};

// The class with Q_OBJECT sits in a .cpp file, so the moc output has to be included below for it
// to link.
QTEST_GUILESS_MAIN(tst_PromptSync)
#include "tst_PromptSync.moc"
