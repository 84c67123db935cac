/*
 * Drives the store engine against real SQLite files: edits go into a ManagedObjectContext, a save
 * writes them, and a second controller on the same path shows what reached the file. Most tests
 * share one temporary folder and use a file name of their own there, so that each starts from an
 * empty store. The program has a second role: when ORBEL_INTERRUPTED_WRITER is set, main runs the
 * interrupted writer in place of the tests, which lets a test kill a real process in the middle of
 * a save.
 */
#include "NotesModel.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreWorkPublisher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {
// Collects analytics events from its construction to its destruction. The observer captures this,
// so the object must stay where it was made: a copy would not receive events, and its destructor
// would remove the observer of the first one.
struct EventLog
{
    EventLog()
    {
        id = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &p) {
                names.append(name);
                // An event without parameters adds an empty map, which keeps both lists equally
                // long: the entry at one index belongs to the same event in each.
                parameters.append(p.value_or(QVariantMap()));
            });
    }
    ~EventLog() { AnalyticsSink::instance().removeObserver(id); }
    int id;
    QStringList names;
    QList<QVariantMap> parameters;
};

// A failed load is only printed as a warning and the controller is returned all the same. Tests
// that expect a load to fail therefore build the controller themselves and look at the result of
// load.
std::unique_ptr<PersistenceController> openStore(const QString &path)
{
    auto controller = std::make_unique<PersistenceController>(path, notesModel());
    QString error;
    if (!controller->load(&error))
        qWarning() << error;
    return controller;
}

// Run as a child process: starts a large save and stops for good in the middle of it, to be killed there.
int runInterruptedWriter(const QString &path)
{
    auto controller = openStore(path);
    ManagedObjectContext *context = controller->viewContext();
    // The parent stores one note before it starts this process. value(0) gives null on an empty
    // list, so a missing note ends the child with code 2 and not with a crash.
    Note *note = context->fetch<Note>().value(0);
    if (!note)
        return 2;
    note->setTitle(QStringLiteral("partial"));
    // One update and fifty inserts give the save enough statements to get to index 10 with work
    // still ahead.
    for (int i = 0; i < 50; ++i)
        context->insert<Note>()->setTitle(QStringLiteral("new %1").arg(i));
    // The callback does not return once it gets to index 10, so the save stays held between its
    // statements. Standard output is a pipe here and thus buffered; without the flush the parent
    // would not see MID and would wait until its timeout.
    controller->store()->setStatementObserver([](int index) {
        if (index == 10) {
            std::fputs("MID\n", stdout);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
    });
    context->save();
    // Reached only if save returned without being held at index 10. The child then exits, and the
    // parent's wait for MID fails.
    return 1;
}
} // namespace

class tst_StoreEngine : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void nothingToSaveGivesFalseAndNoEvent()
    {
        auto controller = openStore(path(QStringLiteral("empty.sqlite")));
        EventLog events;
        // saveData gives false both when there is nothing to save and when a save fails. Only the
        // analytics event tells the two apart, which is why the event list has to stay empty to
        // the end of this test.
        QVERIFY(!controller->viewContext()->saveData());
        Note *note = controller->viewContext()->insert<Note>();
        note->setTitle(QStringLiteral("a"));
        QVERIFY(controller->viewContext()->saveData());
        note->setTitle(QStringLiteral("a")); // the same value is no change
        QVERIFY(!controller->viewContext()->hasChanges());
        QVERIFY(!controller->viewContext()->saveData());
        QVERIFY(events.names.isEmpty());
    }

    void failedSaveLogsAndKeepsChanges()
    {
        auto controller = openStore(path(QStringLiteral("constraint.sqlite")));
        ManagedObjectContext *context = controller->viewContext();
        EventLog events;
        Note *note = context->insert<Note>();
        note->setTitle(QStringLiteral("kept"));
        // setValue can put a bare key into the relation, where setFolder takes a Folder. The note
        // thus refers to a row that doesn't exist, and the store refuses it at the save, not at
        // this assignment.
        note->setValue(QStringLiteral("folder"), qint64(424242)); // no such folder
        QVERIFY(!context->saveData());
        QCOMPARE(events.names, QStringList{QStringLiteral("save_error")});
        QVERIFY(events.parameters.first().contains(QStringLiteral("code")));
        QCOMPARE(events.parameters.first().value(QStringLiteral("msg")).toString(),
                 QStringLiteral("StoreSQLiteError"));
        QVERIFY(context->hasChanges());
        QCOMPARE(note->title(), QStringLiteral("kept"));
        // A separate controller on the same file sees only what was committed, so an empty result
        // shows that the failed save left no row behind.
        QVERIFY(openStore(path(QStringLiteral("constraint.sqlite")))->viewContext()->fetch<Note>().isEmpty());

        // Giving the pending note a real folder is enough for the next save to succeed: the note
        // is not inserted again, and exactly one row is stored.
        note->setFolder(context->insert<Folder>());
        QVERIFY(context->saveData());
        QCOMPARE(openStore(path(QStringLiteral("constraint.sqlite")))->viewContext()->fetch<Note>().size(),
                 1);
    }

    void backgroundSaveReachesViewContextOnce()
    {
        auto controller = openStore(path(QStringLiteral("merge.sqlite")));
        ManagedObjectContext *view = controller->viewContext();
        Note *note = view->insert<Note>();
        note->setTitle(QStringLiteral("shown"));
        QVERIFY(view->saveData());
        // The spies are attached after the first save, so they count only what the background task
        // and the later save cause.
        QSignalSpy merges(view, &ManagedObjectContext::didMergeChanges);
        QSignalSpy changed(note, &ManagedObject::propertyChanged);
        // Only the id goes to the other thread. The task looks up its own object for the same row
        // in its own context, as note belongs to the view context and its thread.
        const ObjectId id = note->objectID();
        bool wrongThread = true;
        controller->performBackgroundTask([id, &wrongThread](ManagedObjectContext &context) {
            wrongThread = QThread::currentThread() == qApp->thread();
            Note *mine = context.object<Note>(id);
            mine->setBody(QStringLiteral("written in the background"));
            Note *other = context.insert<Note>();
            other->setTitle(QStringLiteral("second"));
            context.saveData();
        });
        // Waits for the task to end, so wrongThread can be read here without a race; it starts as
        // true, so a task that did not run would fail the check as well. The merge reaches the
        // view context through the event loop, hence the QTRY_COMPARE after it.
        controller->drainBackgroundTasks();
        QVERIFY(!wrongThread);
        QTRY_COMPARE(merges.size(), 1);
        QCOMPARE(note->body(), QStringLiteral("written in the background"));
        // The background save wrote one changed property of this note and one new record. The note
        // must report just body, not its unchanged title and not the other record.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("body"));
        QCOMPARE(view->fetch<Note>().size(), 2);
        // Keeps the event loop going a little longer, so that a second merge of the same save
        // would show up in the count.
        QTest::qWait(50);
        QCOMPARE(merges.size(), 1);
        // The view context's own saves are not merged into itself.
        note->setRank(3);
        QVERIFY(view->saveData());
        QTest::qWait(20);
        QCOMPARE(merges.size(), 1);
    }

    void concurrentEditsOfTwoPropertiesBothSurvive()
    {
        auto controller = openStore(path(QStringLiteral("conflict.sqlite")));
        ManagedObjectContext *view = controller->viewContext();
        Note *note = view->insert<Note>();
        note->setTitle(QStringLiteral("old title"));
        note->setBody(QStringLiteral("old body"));
        QVERIFY(view->saveData());

        // Both contexts load the row before either one changes it, and each has its own object for
        // it. The two edits thus start from the same stored values.
        auto background = controller->newBackgroundContext();
        Note *same = background->object<Note>(note->objectID());
        QVERIFY(same && same != note);
        note->setTitle(QStringLiteral("new title"));
        same->setBody(QStringLiteral("new body"));
        QVERIFY(background->saveData());
        // The view still holds "old body" in memory when it saves its title. If it wrote the whole
        // row, it would undo the background's "new body"; both edits survive only because a save
        // is limited to the properties its context changed.
        QVERIFY(view->saveData());
        // Lets the background save's merge arrive in the view context before the note's body is
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(note->body(), QStringLiteral("new body"));

        auto fresh = openStore(path(QStringLiteral("conflict.sqlite")));
        Note *stored = fresh->viewContext()->fetch<Note>().value(0);
        QCOMPARE(stored->title(), QStringLiteral("new title"));
        QCOMPARE(stored->body(), QStringLiteral("new body"));
    }

    void fetchesAreTypedAndSeeUnsavedChanges()
    {
        auto controller = openStore(path(QStringLiteral("fetch.sqlite")));
        ManagedObjectContext *context = controller->viewContext();
        for (const QString &title : {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")})
            context->insert<Note>()->setTitle(title);
        // A task counts as a note too: it has a title, appears in the result of fetch<Note> and is
        // the only record that fetch<Task> gives.
        context->insert<Task>()->setTitle(QStringLiteral("t"));
        QVERIFY(context->saveData());
        Note *unsaved = context->insert<Note>();
        unsaved->setTitle(QStringLiteral("d"));
        context->fetch<Note>(Predicate::eq(QStringLiteral("title"), QStringLiteral("a")))
            .first()
            ->setTitle(QStringLiteral("z"));

        // Stored are b, a, c and the task t. With d added and a renamed to z in memory only, the
        // ascending order by title must be b, c, d, t, z; going by the stored titles would still
        // put a first.
        const auto sorted = context->fetch<Note>({}, {{QStringLiteral("title"), true}});
        QStringList titles;
        for (Note *n : sorted)
            titles.append(n->title());
        QCOMPARE(titles, (QStringList{"b", "c", "d", "t", "z"}));
        QCOMPARE(context->fetch<Task>().size(), 1);
        QCOMPARE(context->fetch<Note>(Predicate::eq(QStringLiteral("title"), QStringLiteral("a"))).size(), 0);

        // A key that names no property gives an empty list and an error saying so. In a value,
        // quotes and SQL words are plain text to compare, and no title equals that text.
        StoreError error;
        QVERIFY(
            context->fetch<Note>(Predicate::eq(QStringLiteral("title) OR 1=1 --"), 1), {}, &error).isEmpty());
        QVERIFY(error.message.contains(QStringLiteral("unknown key")));
        QVERIFY(context->fetch<Note>(Predicate::eq(QStringLiteral("title"), QStringLiteral("x' OR '1'='1")))
                    .isEmpty());
        // None of the five records was given a body, and all of them must match. In plain SQL,
        // NULL NOT IN ('q') is not true, so rows without a value would drop out.
        QCOMPARE(context->fetch<Note>(Predicate::notIn(QStringLiteral("body"), {QStringLiteral("q")})).size(),
                 5);
    }

    // A limited fetch reads only the first stored rows in its order, yet gives what ordering everything
    // would: unsaved records come in by their values in memory, changed or deleted ones leave.
    void limitedFetchesSeeUnsavedChanges()
    {
        auto controller = openStore(path(QStringLiteral("limit.sqlite")));
        ManagedObjectContext *context = controller->viewContext();
        for (qint64 rank = 1; rank <= 8; ++rank)
            context->insert<Note>()->setRank(rank);
        QVERIFY(context->saveData());
        // Gives the highest ranks first, at most limit of them, since false in the sort asks for
        // descending order. execute returns base class pointers; the cast to Note holds because
        // the request names that entity.
        const auto newest = [context](int limit) {
            QList<qint64> ranks;
            for (ManagedObject *object :
                 context->execute({Note::entityName(), {}, {{QStringLiteral("rank"), false}}, limit}))
                ranks.append(static_cast<Note *>(object)->rank());
            return ranks;
        };
        QCOMPARE(newest(3), (QList<qint64>{8, 7, 6}));

        // Needs at least one note of that rank, as first() must not be called on an empty list.
        // The fetch goes by the values in memory, so each call sees the edits made before it.
        const auto byRank = [context](qint64 rank) {
            return context->fetch<Note>(Predicate::eq(QStringLiteral("rank"), rank)).first();
        };
        byRank(8)->setRank(0);               // stored first, now last
        context->deleteObject(byRank(7));    // stored second, gone
        context->insert<Note>()->setRank(5); // new, beside a stored 5
        // The stored order is still 8, 7, 6, 5 and so on. The first two drop out, which leaves
        // only 6 from the first three rows, so the fetch has to get the stored 5 as well before
        // the new 5 joins it.
        QCOMPARE(newest(3), (QList<qint64>{6, 5, 5}));
        // Eight stored, less one deleted, plus one new gives eight; a limit above the count cuts
        // nothing.
        QCOMPARE(newest(20).size(), 8);
        QVERIFY(context->saveData());
        // The same answer must come once the changes are in the file and nothing is pending.
        QCOMPARE(newest(3), (QList<qint64>{6, 5, 5}));
    }

    // Existence and bounded counts answer as a fetch would, unsaved records of the context included.
    void existenceFollowsUnsavedChanges()
    {
        auto controller = openStore(path(QStringLiteral("exists.sqlite")));
        ManagedObjectContext *context = controller->viewContext();
        // Builds a request for notes with exactly this title, without a sort order; the closing 0
        // sets no limit.
        const auto titled = [](const QString &title) {
            return FetchRequest{Note::entityName(), Predicate::eq(QStringLiteral("title"), title), {}, 0};
        };
        const auto task = FetchRequest{Task::entityName(), {}, {}, 0};
        QVERIFY(!context->exists(titled(QStringLiteral("a"))));
        Note *a = context->insert<Note>();
        a->setTitle(QStringLiteral("a"));
        QVERIFY(context->exists(titled(QStringLiteral("a")))); // unsaved
        QVERIFY(context->saveData());
        QVERIFY(context->exists(titled(QStringLiteral("a")))); // stored
        QVERIFY(!context->exists(task));                       // a note is not a task

        a->setTitle(QStringLiteral("b"));
        QVERIFY(!context->exists(titled(QStringLiteral("a")))); // stored as "a", changed in memory
        QVERIFY(context->exists(titled(QStringLiteral("b"))));
        QVERIFY(context->saveData());
        context->deleteObject(a);
        QVERIFY(!context->exists(titled(QStringLiteral("b")))); // stored, deleted in memory
        context->insert<Task>()->setTitle(QStringLiteral("t"));
        QVERIFY(context->exists(task));
        QVERIFY(context->saveData());
        // At this point a has been deleted and that deletion saved, so the task is the only stored
        // record. These three notes stay unsaved for the counts below.
        for (int i = 0; i < 3; ++i)
            context->insert<Note>();
        const FetchRequest notes{Note::entityName(), {}, {}, 0};
        QCOMPARE(context->countUpTo(notes, 2), 2);  // stops at the limit
        QCOMPARE(context->countUpTo(notes, 10), 4); // three unsaved and the stored task

        // A request that matches nothing and one that can't be run both give false. Only the error
        // argument tells them apart, so a caller who needs the difference must pass it.
        StoreError error;
        QVERIFY(!context->exists(titled(QStringLiteral("x"))));
        QVERIFY(!context->exists(
            {Note::entityName(), Predicate::eq(QStringLiteral("title) OR 1=1 --"), 1), {}, 0}, &error));
        QVERIFY(error.message.contains(QStringLiteral("unknown key")));
    }

    void deleteRulesAndLinks()
    {
        auto controller = openStore(path(QStringLiteral("delete.sqlite")));
        ManagedObjectContext *view = controller->viewContext();
        Folder *folder = view->insert<Folder>();
        Note *note = view->insert<Note>();
        note->setFolder(folder);
        Tag *tag = view->insert<Tag>();
        note->addRelated(QStringLiteral("tags"), tag);
        // The other side of the link follows at once, before a save: adding the tag to the note
        // also puts the note among the tag's notes.
        QCOMPARE(tag->relatedSetAs<Note>(QStringLiteral("notes")), QList<Note *>{note});
        QVERIFY(view->saveData());

        // Opened after the save, this controller has to read the link from the file. The tag's id
        // can be used in it because the row is stored under the same key.
        auto other = openStore(path(QStringLiteral("delete.sqlite")));
        Tag *storedTag = other->viewContext()->object<Tag>(tag->objectID());
        QCOMPARE(storedTag->relatedSet(QStringLiteral("notes")).size(), 1);
        QCOMPARE(folder->relatedSet(QStringLiteral("notes")).size(), 1);

        // Deleting the folder deletes its note as well, and the note leaves the tag's notes, all
        // in memory before the save. The tag itself stays.
        view->deleteObject(folder);
        QVERIFY(note->isDeleted());
        QVERIFY(tag->relatedSet(QStringLiteral("notes")).isEmpty());
        QVERIFY(view->saveData());
        // This context was asked for the tag's notes before the deletion, yet its fetch must
        // follow what the file holds now.
        QVERIFY(other->viewContext()->fetch<Note>().isEmpty());
        // The link table has no entity class to fetch, so it is counted in SQL on the store's own
        // connection. A row left there would refer to a note that no longer exists.
        QSqlQuery links(other->store()->connection());
        QVERIFY(links.exec(QStringLiteral("SELECT count(*) FROM NoteTag")) && links.next());
        QCOMPARE(links.value(0).toInt(), 0);
    }

    void objectUrisAreCheckedAgainstOurEntities()
    {
        auto controller = openStore(path(QStringLiteral("uri.sqlite")));
        Note *note = controller->viewContext()->insert<Note>();
        QVERIFY(controller->viewContext()->saveData());
        const QString storeId = controller->store()->storeId();
        const QUrl uri = note->objectID().uriRepresentation(storeId);
        QCOMPARE(controller->store()->objectIdForUri(uri), std::optional<ObjectId>(note->objectID()));

        const QString prefix = ObjectId::uriScheme() + QStringLiteral("://") + storeId;
        // Each address departs from a valid one in one respect: an unknown entity, key 0, a key
        // that isn't a plain number once decoded, an added query, another store's id, and another
        // scheme. The address is given as the failure message, as the loop would not otherwise
        // show which one was accepted.
        for (const QString &bad :
             {prefix + QStringLiteral("/Secrets/1"), prefix + QStringLiteral("/Note/0"),
              prefix + QStringLiteral("/Note/1%20OR%201"), prefix + QStringLiteral("/Note/1?x=2"),
              QStringLiteral("x-orbel-store://other-store/Note/1"),
              QStringLiteral("https://") + storeId + QStringLiteral("/Note/1")})
            QVERIFY2(!controller->store()->objectIdForUri(QUrl(bad)), qPrintable(bad));
        // A valid id of the wrong entity finds nothing.
        QVERIFY(!controller->viewContext()->existingObject(
            ObjectId(QStringLiteral("Folder"), note->primaryKey())));
    }

    void unreadableStoreIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("userVersion");
        QTest::addColumn<QString>("reason"); // the message names the real reason
        QTest::newRow("not a database") << QByteArray("this is no database at all, just some text....", 46)
                                        << 0 << "file is not a database";
        QTest::newRow("newer schema") << QByteArray() << 7 << "written by a newer version";
    }
    void unreadableStoreIsReportedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, userVersion);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("bad-%1.sqlite").arg(userVersion));
        // The version decides how the file is made: 0 writes the row's raw content, while another
        // value makes a real database and stamps it with that number. It is also part of the file
        // name, so the rows don't share a file.
        if (userVersion) {
            // The seed lives only in this branch, so it has closed the database before the bytes
            // are read for the comparison.
            PersistentStore seed(file, StoreModel({}, {}));
            QSqlQuery(seed.connection()).exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The whole content is compared, not only the size or the rows, because merely setting up
        // a database can change it: a switch to WAL mode, for instance, rewrites bytes in the
        // header. load must find the problem before it does such things.
        const QByteArray bytes = before.readAll();
        before.close();

        PersistenceController controller(file, notesModel());
        QString error;
        QVERIFY(!controller.load(&error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // Another user could change or swap what a link or a shared folder holds: a store file or folder that is
    // a link, or writable by other users, is refused with the reason, and nothing is written.
    void unsafeStorePathsAreRefused_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file is a link") << "file link" << "is a link";
        QTest::newRow("folder is a link") << "folder link" << "is a link";
        QTest::newRow("folder writable by the group") << "folder 0770" << "writable by other users";
        QTest::newRow("file writable by anyone") << "file 0666" << "writable by other users";
    }
    void unsafeStorePathsAreRefused()
    {
        QFETCH(QString, form);
        QFETCH(QString, reason);
        // A folder for each row, since links and loosened permissions would otherwise carry over
        // to the next one.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("real"));
        const QString real = dir.filePath(QStringLiteral("real"));
        QString folder = real;
        if (form == QLatin1String("folder link")) {
            folder = dir.filePath(QStringLiteral("linked"));
            QVERIFY(QFile::link(real, folder));
        }
        const QString file = folder + QStringLiteral("/store.sqlite");
        if (form == QLatin1String("file link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.sqlite")), file));
        if (form == QLatin1String("file 0666")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // In Qt's flags the hex digits stand for owner, user, group and other, with 4 for
            // read, 2 for write and 1 for execute, so 0x6666 is mode 0666. It is set after the
            // file is made because the umask would take bits away at creation.
            QVERIFY(f.setPermissions(QFileDevice::Permissions(0x6666)));
        }
        if (form == QLatin1String("folder 0770"))
            QVERIFY(QFile::setPermissions(real, QFileDevice::Permissions(0x7770)));
        // QDir::System is needed for the link row: its target doesn't exist, and Qt lists a broken
        // link only with this flag.
        const QStringList before = QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        PersistenceController controller(file, notesModel());
        QString error;
        QVERIFY(!controller.load(&error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        // SQLite would follow the link and create its target, which lies outside the listed
        // folder, so it has to be looked for separately.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.sqlite"))));
        // The listing holds names only. An unchanged size of 0 shows that no database header was
        // written into the file that was already there.
        if (form == QLatin1String("file 0666"))
            QCOMPARE(QFileInfo(file).size(), 0);
    }

    void reopenKeepsRecordsAndFolderIsMade()
    {
        // Neither deep nor er exists yet, so opening the store has to make both folders.
        const QString file = path(QStringLiteral("deep/er/store.sqlite"));
        ObjectId id;
        {
            auto controller = openStore(file);
            Note *note = controller->viewContext()->insert<Note>();
            note->setTitle(QStringLiteral("kept"));
            note->setRank(7);
            QVERIFY(controller->viewContext()->saveData());
            // The id is taken after the save and kept beyond the block. The first controller is
            // gone by the time the file is reopened, so the values checked below can only come
            // from the file.
            id = note->objectID();
        }
        auto controller = openStore(file);
        Note *note = controller->viewContext()->object<Note>(id);
        QVERIFY(note);
        QCOMPARE(note->title(), QStringLiteral("kept"));
        QCOMPARE(note->rank(), 7);
    }

    void killedWriterLeavesLastCommittedState()
    {
        const QString file = path(QStringLiteral("killed.sqlite"));
        {
            // Closes the store again before the child starts, so this one committed note is the
            // state that must survive.
            auto controller = openStore(file);
            controller->viewContext()->insert<Note>()->setTitle(QStringLiteral("committed"));
            QVERIFY(controller->viewContext()->saveData());
        }
        QProcess child;
        // The child is this same program; the variable sends its main to runInterruptedWriter with
        // the path of the file.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBEL_INTERRUPTED_WRITER"), file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Output may arrive in pieces, so it is gathered until MID is complete. The loop also ends
        // when nothing comes for ten seconds or the child exits, and the check after it then
        // fails.
        while (!output.contains("MID") && child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
        QVERIFY(output.contains("MID"));
        // The child must still be held inside its save, or the kill would prove nothing. SIGKILL
        // can't be caught, so no destructor or rollback runs there and the file stays just as the
        // writer left it.
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGKILL);
        // Once the process has ended, the system has dropped its file locks, and the store can be
        // opened again.
        QVERIFY(child.waitForFinished());

        auto controller = openStore(file);
        const auto notes = controller->viewContext()->fetch<Note>();
        // One note with its old title means that neither the "partial" edit nor an insert of the
        // unfinished save came through.
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->title(), QStringLiteral("committed"));
        QSqlQuery check(controller->store()->connection());
        QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    }

    void publishersHandOnTheOutcome()
    {
        auto controller = openStore(path(QStringLiteral("publishers.sqlite")));
        ManagedObjectContext *view = controller->viewContext();
        int runs = 0;
        QStringList received;
        // Each subscription runs the work anew: two subscriptions give two runs and two inserted
        // notes. The work starts from the event loop, so the test has to wait for its outcome.
        CDSavePublisher<Note> publisher(
            view, [&runs](ManagedObjectContext &context) -> CDSavePublisher<Note>::Outcome {
                ++runs;
                Note *note = context.insert<Note>();
                context.saveData();
                return note;
            });
        CDSavePublisher<Note>::Subscriber subscriber{
            [&] { received.append(QStringLiteral("subscription")); },
            [&](Note *note) { received.append(note ? QStringLiteral("note") : QStringLiteral("none")); },
            [&](const StoreError &) { received.append(QStringLiteral("failure")); }};
        publisher.subscribe(subscriber);
        QVERIFY(received.isEmpty()); // never runs inside subscribe
        QTRY_COMPARE(received, (QStringList{"subscription", "note"}));
        publisher.subscribe(subscriber);
        QTRY_COMPARE(runs, 2);

        bool fail = true;
        QStringList outcomes;
        CDVPublisher failing(view, [&](ManagedObjectContext &) -> CDVPublisher::Outcome {
            ++runs;
            if (fail)
                return StoreError{7, QStringLiteral("Work"), QStringLiteral("first")};
            return std::monostate();
        });
        // The empty first callback leaves out the subscription notice, so the publisher must cope
        // with a subscriber that doesn't want it.
        CDVPublisher::Subscriber recorder{{},
                                          [&](std::monostate) { outcomes.append(QStringLiteral("value")); },
                                          [&](const StoreError &e) { outcomes.append(e.message); }};
        failing.subscribe(recorder);
        QTRY_COMPARE(outcomes, QStringList{QStringLiteral("first")});
        fail = false;
        failing.subscribe(recorder);
        // The work runs again and now returns a value, yet the subscriber hears "first" once more:
        // the publisher keeps its first failure and hands it on. The count confirms the second
        // run, two from the publisher above and two from this one.
        QTRY_COMPARE(outcomes, (QStringList{"first", "first"}));
        QCOMPARE(runs, 4);
    }

    // A full disk: the failed save is logged once, at error level, and keeps the changes; the save's debug
    // lines go to standard error, never into the log.
    void failedSaveIsLoggedOnceAtErrorLevel()
    {
        auto controller = openStore(path(QStringLiteral("full.sqlite")));
        ManagedObjectContext *view = controller->viewContext();
        // The page limit belongs to a connection, so it has to be set on the one the store saves
        // with. Setting it to the present page count means the file can't grow, and SQLite reports
        // it as full.
        QSqlQuery query(controller->store()->connection());
        QVERIFY(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
        const int pages = query.value(0).toInt();
        QVERIFY(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));

        // Qt takes a plain function pointer as message handler, so the lambda can't capture
        // anything and the list has to be static. It is cleared because a static would keep
        // entries from an earlier run.
        static QList<QPair<QtMsgType, QString>> logged;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
                logged.append({type, message});
            });
        // Twenty titles of 4000 characters come to 80,000, far more than the free space within the
        // existing pages.
        for (int i = 0; i < 20; ++i)
            view->insert<Note>()->setTitle(QString(4000, QLatin1Char('x')));
        // Both save results are kept and checked only after the former handler is back, because a
        // failing QVERIFY returns at once and would leave this one installed.
        const bool failed = !view->saveData();
        // With room to grow, the second save must store the same pending notes; nothing is
        // inserted again.
        QVERIFY(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages * 100)));
        const bool savedLater = view->saveData();
        qInstallMessageHandler(previous);

        QVERIFY(failed);
        QVERIFY(savedLater);
        QStringList problems;
        for (const auto &[type, message] : std::as_const(logged)) {
            QVERIFY2(!message.contains(QLatin1String("saved is main")), qPrintable(message));
            // Warnings count as well as errors, so a second message about the same failure, even a
            // milder one, would break the expected count of one.
            if (type != QtDebugMsg && type != QtInfoMsg)
                problems.append(message);
        }
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(QLatin1String("full")), qPrintable(problems.first()));
        QVERIFY(std::any_of(logged.cbegin(), logged.cend(),
                            [](const auto &entry) { return entry.first == QtCriticalMsg; }));
    }

    // A subscriber always hears back, even when the context goes away before the work could run.
    void publisherAnswersWhenItsContextIsGone()
    {
        auto controller = openStore(path(QStringLiteral("gone.sqlite")));
        std::unique_ptr<ManagedObjectContext> context = controller->newBackgroundContext();
        int runs = 0;
        CDVPublisher publisher(context.get(), [&runs](ManagedObjectContext &) -> CDVPublisher::Outcome {
            ++runs;
            return std::monostate();
        });
        QStringList received;
        const CDVPublisher::Subscriber subscriber{
            [&] { received.append(QStringLiteral("subscription")); },
            [&](std::monostate) { received.append(QStringLiteral("value")); },
            [&](const StoreError &e) { received.append(e.message); }};
        publisher.subscribe(subscriber); // queued on the context
        // Destroys the context before the event loop has had a chance to run the queued work. The
        // subscriber has to be answered during this call, as the comparison below does not wait.
        context.reset();
        const QString gone = CDVPublisher::contextGone().message;
        QCOMPARE(received, (QStringList{"subscription", gone}));
        // With the context already gone, subscribe answers before it returns: first the
        // subscription, then the failure.
        publisher.subscribe(subscriber);
        QCOMPARE(received, (QStringList{"subscription", gone, "subscription", gone}));
        // Gives queued work time to run, so the count of 0 shows that it was dropped and not
        // merely late.
        QTest::qWait(20);
        QCOMPARE(runs, 0);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Checked before the test object exists, so the child runs no tests and its exit code is the
    // writer's. The application object comes first because both roles use Qt's database drivers.
    const QString interrupted = qEnvironmentVariable("ORBEL_INTERRUPTED_WRITER");
    if (!interrupted.isEmpty())
        return runInterruptedWriter(interrupted);
    tst_StoreEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StoreEngine.moc"
