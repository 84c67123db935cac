/*
 * Tests prompts from the stored row up to the live list. Rows made with add() go through the
 * requests of PromptQueries, and names() turns the results into lists that show both selection and
 * order. A second user owns lookalike rows in many tests, so that a request or lookup which
 * forgets the owner fails. Several tests save first, because matching in memory and matching in
 * the file are separate paths, and the live list changes only on a save.
 */
#include "../../Store/StoreFixture.h"

#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Core/Prompts/PromptLookup.h"
#include "Core/Prompts/PromptQueries.h"

#include <QSignalSpy>
#include <QTest>

using Scene = AIPrompt::PromptUseScene;
// Lets a list of scenes be a test data column, which is stored as a QVariant. Scene is an alias of
// the same type, so columns written as QList<Scene> are covered.
Q_DECLARE_METATYPE(QList<AIPrompt::PromptUseScene>)

namespace {
QStringList names(const QList<AIPrompt *> &prompts)
{
    QStringList result;
    for (const AIPrompt *prompt : prompts)
        result.append(prompt->name());
    return result;
}
} // namespace

// The stored prompt's derived properties, the queries the lists use, and the lookups.
class tst_PromptModel : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StoreFixture> m_store;
    // Both users are objects of the store's view context. The pointers are set again in init() and
    // must not be used once the store is reset or reopened.
    AIUser *m_user = nullptr;
    AIUser *m_other = nullptr;

    // The name also serves as uniqueId, so tests that need another id set it afterwards. inUse is
    // a QVariant because a missing value and an empty string are different cases. Without a user,
    // the prompt goes to m_user.
    AIPrompt *add(const QString &name, const QVariant &inUse, double sortNumber = 0, AIUser *user = nullptr)
    {
        auto *prompt = m_store->view()->insert<AIPrompt>();
        prompt->setName(name);
        prompt->setUniqueId(name);
        prompt->setValue(QStringLiteral("inUse"), inUse);
        prompt->setSortNumber(sortNumber);
        (user ? user : m_user)->addPromptsObject(prompt);
        return prompt;
    }

    // The cast is unchecked, so the request must be one for AIPrompt.
    QList<AIPrompt *> fetch(const FetchRequest &request)
    {
        QList<AIPrompt *> result;
        for (ManagedObject *object : m_store->view()->execute(request))
            result.append(static_cast<AIPrompt *>(object));
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        m_store->controller->start();
        QTRY_VERIFY(m_store->controller->currentUser());
        m_user = m_store->controller->currentUser();
        // Not saved here; it reaches the file with the first save a test makes.
        m_other = m_store->view()->insert<AIUser>();
        m_other->setId(QStringLiteral("someone-else"));
    }
    void cleanup() { m_store.reset(); }

    void scenes()
    {
        // Parsing a single scene is strict: the brackets are required, and case and spaces count.
        // The list queries below are looser and ignore case.
        QCOMPARE(AIPrompt::promptUseScene(QStringLiteral("<<read>>")), Scene::reading);
        for (const QString &text :
             {QStringLiteral("<<CHAT>>"), QStringLiteral("chat"), QStringLiteral(" <<ask>>"), QString()})
            QVERIFY(!AIPrompt::promptUseScene(text));
        // The scenes are joined by commas in the order given, without spaces.
        QCOMPARE(PromptQueries::inUseValue({Scene::chat, Scene::reading}),
                 QStringLiteral("<<chat>>,<<read>>"));
        QCOMPARE(PromptQueries::inUseValue({Scene::writing}), QStringLiteral("<<write>>"));
    }

    // Each scene list selects the user's prompts whose inUse holds one of its scenes, ignoring case, both
    // in the file and among unsaved records.
    void scenePredicate_data()
    {
        QTest::addColumn<QList<Scene>>("scenes");
        QTest::addColumn<QStringList>("expected");
        // The names are in ascending sortNumber, not in the order of insertion: upper has 2 and
        // chatRead has 3.
        QTest::newRow("chat") << QList<Scene>{Scene::chat} << QStringList{"upper", "chatRead"};
        QTest::newRow("reading") << QList<Scene>{Scene::reading} << QStringList{"chatRead"};
        // A row needs only one of the scenes: ask has no chat and chatRead has no ask, yet both
        // are listed.
        QTest::newRow("chat and ask")
            << PromptQueries::chatAndAsk() << QStringList{"upper", "chatRead", "ask"};
        QTest::newRow("writing") << QList<Scene>{Scene::writing} << QStringList{};
        // An empty scene list selects nothing, not everything.
        QTest::newRow("no scene") << QList<Scene>{} << QStringList{};
    }
    void scenePredicate()
    {
        QFETCH(QList<Scene>, scenes);
        QFETCH(QStringList, expected);
        add(QStringLiteral("chatRead"), QStringLiteral("<<chat>>,<<read>>"), 3);
        add(QStringLiteral("upper"), QStringLiteral("<<CHAT>>"), 2);
        add(QStringLiteral("ask"), QStringLiteral("<<ask>>"), 4);
        add(QStringLiteral("absent"), QVariant(), 1);
        add(QStringLiteral("empty"), QString(""), 1);
        // Matches every scene asked for except writing and has the lowest sortNumber, so without
        // the user filter it would come first in those lists.
        add(QStringLiteral("foreign"), QStringLiteral("<<chat>>,<<ask>>,<<read>>"), 0, m_other);
        // Unsaved records are matched in memory, saved ones by the query: both must agree.
        QCOMPARE(names(fetch(PromptQueries::sceneFetchRequest(m_user, scenes))), expected);
        QVERIFY(m_store->view()->saveData());
        // Reopening drops the records held in memory, so the second fetch must read the file.
        // m_user has to be taken again from the restarted store; m_other is not used after this.
        m_store->open();
        m_store->controller->start();
        m_user = m_store->controller->currentUser();
        QCOMPARE(names(fetch(PromptQueries::sceneFetchRequest(m_user, scenes))), expected);
        // Negated, an absent inUse holds no scene in the query either.
        const FetchRequest notChat{
            AIPrompt::entityName(),
            Predicate::eq(QStringLiteral("user"), m_user) &&
                !Predicate::containsIgnoringCase(QStringLiteral("inUse"), QStringLiteral("<<chat>>")),
            {{QStringLiteral("name"), true}},
            0};
        QCOMPARE(names(fetch(notChat)), (QStringList{"absent", "ask", "empty"}));
    }

    // The two sort keys are set against each other: sortNumber gives b 10, c 20, a 30, and
    // barSortIndex gives a 1, c 2, b 3. A request that used the wrong key would therefore return
    // another order.
    void orders()
    {
        AIPrompt *a = add(QStringLiteral("a"), QStringLiteral("<<chat>>"), 30);
        AIPrompt *b = add(QStringLiteral("b"), QStringLiteral("<<ask>>"), 10);
        AIPrompt *c = add(QStringLiteral("c"), QStringLiteral("<<chat>>"), 20);
        a->setBarSortIndex(1);
        b->setBarSortIndex(3);
        c->setBarSortIndex(2);
        a->setBarPin(true);
        b->setBarPin(true);
        QVERIFY(m_store->view()->saveData());
        const QList<Scene> scenes = PromptQueries::chatAndAsk();
        QCOMPARE(names(fetch(PromptQueries::sceneFetchRequest(m_user, scenes))),
                 (QStringList{"b", "c", "a"}));
        QCOMPARE(names(fetch(PromptQueries::quickAskFetchRequest(m_user, scenes))),
                 (QStringList{"a", "c", "b"}));
        // Only a and b are pinned. They come out as b, a, so the pinned list follows sortNumber
        // and not the bar index, which would give a, b.
        QCOMPARE(names(fetch(PromptQueries::pinnedSceneFetchRequest(m_user, scenes))),
                 (QStringList{"b", "a"}));
    }

    // The uniqueId lists come from the service: each element is one bound value.
    void uniqueIdLists()
    {
        add(QStringLiteral("1532"), QStringLiteral("<<chat>>"), 2);
        add(QStringLiteral("x' OR '1'='1"), QStringLiteral("<<chat>>"), 1);
        // A row with neither name nor id, like a prompt that has no service id yet. It must
        // survive the exclusion below, where it shows up as the empty name.
        add(QString(), QStringLiteral("<<chat>>"), 3);
        add(QStringLiteral("9"), QStringLiteral("<<chat>>"), 0, m_other);
        QVERIFY(m_store->view()->saveData());
        // Pasted into the query text, either string would change its logic. As a bound value the
        // first matches just the row of that very name, and the second matches nothing.
        const QStringList hostile{QStringLiteral("x' OR '1'='1"), QStringLiteral("1) OR (1=1")};
        QCOMPARE(names(fetch(PromptQueries::fetchRequestIncluding(m_user, hostile))),
                 QStringList{"x' OR '1'='1"});
        QCOMPARE(names(fetch(PromptQueries::fetchRequestExcluding(m_user, hostile))),
                 (QStringList{"1532", ""}));
        // Including nothing gives no rows and excluding nothing gives all three of the user's
        // rows. The row of m_other stays out of both.
        QCOMPARE(fetch(PromptQueries::fetchRequestIncluding(m_user, {})).size(), 0);
        QCOMPARE(fetch(PromptQueries::fetchRequestExcluding(m_user, {})).size(), 3);
    }

    void derivedProperties()
    {
        struct Case
        {
            QVariant key;
            bool preset;
        };
        // A preset has a key that is neither empty nor starts with custom. The bare word custom
        // counts as custom too, without any number after it.
        const QList<Case> cases{{QStringLiteral("custom_1700000000.5"), false},
                                {QStringLiteral("custom"), false},
                                {QString(""), false},
                                {QVariant(), false},
                                {QStringLiteral("translate"), true}};
        for (const Case &c : cases) {
            AIPrompt *prompt = add(QStringLiteral("p"), QVariant());
            // Set by name because the cases include an invalid QVariant, meaning no key at all.
            prompt->setValue(QStringLiteral("key"), c.key);
            QVERIFY2(prompt->isPreset() == c.preset, qPrintable(c.key.toString()));
            // An empty key is still a value here; only a null one gives an empty optional. So
            // keyValue() alone doesn't tell whether a prompt is a preset.
            QCOMPARE(prompt->keyValue().has_value(), !c.key.isNull());
        }

        AIPrompt *formatting = add(QStringLiteral("Formatting"), QVariant());
        // Formatting is recognised by the id -8 or the key formatting. The name plays no part: the
        // service row below has the same name and fails until it gets the key.
        formatting->setUniqueId(QStringLiteral("-8"));
        QVERIFY(formatting->isFormatting());
        AIPrompt *service = add(QStringLiteral("Formatting"), QVariant());
        service->setUniqueId(QStringLiteral("1800"));
        QVERIFY(!service->isFormatting());
        service->setKey(QStringLiteral("formatting"));
        QVERIFY(service->isFormatting());

        AIPrompt *named = add(QStringLiteral("Rewrite"), QVariant());
        // An empty display name counts as none, so the plain name is shown.
        named->setDisplayName(QString(""));
        QCOMPARE(named->localizedName(), QStringLiteral("Rewrite"));
        named->setDisplayName(QStringLiteral("Improve writing"));
        QCOMPARE(named->localizedName(), QStringLiteral("Improve writing"));

        AIPrompt *both = add(QStringLiteral("b"), QStringLiteral("<<read>>,<<ask>>"));
        QVERIFY(PromptQueries::isChatOrAskPrompt(*both));
        // This check compares case exactly, unlike sceneFetchRequest(), which does list a row
        // holding <<CHAT>>.
        both->setInUse(QStringLiteral("<<CHAT>>"));
        QVERIFY(!PromptQueries::isChatOrAskPrompt(*both));
        both->setValue(QStringLiteral("inUse"), QVariant());
        QVERIFY(!PromptQueries::isChatOrAskPrompt(*both));
    }

    void lookups()
    {
        AIPrompt *local = add(QStringLiteral("local"), QStringLiteral("<<chat>>"));
        // An empty but non-null id, as opposed to the null optional tried below.
        local->setUniqueId(QString(""));
        AIPrompt *keyed = add(QStringLiteral("1600"), QStringLiteral("<<chat>>"));
        keyed->setKey(QStringLiteral("translate"));
        add(QStringLiteral("77"), QVariant(), 0, m_other);
        QVERIFY(m_store->view()->saveData());

        // One text is tried against both key and uniqueId: translate finds keyed by its key, 1600
        // by its id.
        QCOMPARE(PromptLookup::findPrompt({local, keyed}, QStringLiteral("translate")), keyed);
        QCOMPARE(PromptLookup::findPrompt({local, keyed}, QStringLiteral("1600")), keyed);
        QCOMPARE(PromptLookup::findPrompt({local, keyed}, QStringLiteral("explain")), nullptr);

        PersistenceController &store = *m_store->controller;
        // No id, no answer, even though a not yet uploaded prompt has the empty uniqueId.
        QCOMPARE(PromptLookup::fetchByUniqueId(store, std::nullopt), nullptr);
        // The empty string is a real id to look for, so it finds local; only nullopt stops the
        // search.
        QCOMPARE(PromptLookup::fetchByUniqueId(store, QString("")), local);
        QCOMPARE(PromptLookup::fetchByUniqueId(store, QStringLiteral("1600")), keyed);
        // The row with id 77 exists, but it belongs to the other user.
        QCOMPARE(PromptLookup::fetchByUniqueId(store, QStringLiteral("77")), nullptr);
    }

    // A drag payload is outside text: only an object URI of this store naming the current user's prompt.
    void promptForObjectURI()
    {
        AIPrompt *mine = add(QStringLiteral("1"), QVariant());
        AIPrompt *theirs = add(QStringLiteral("2"), QVariant(), 0, m_other);
        // Saved before any URI is made, so that the ids used below refer to rows in the file.
        QVERIFY(m_store->view()->saveData());
        PersistenceController &store = *m_store->controller;
        const QString storeId = store.store()->storeId();
        const QString uri = mine->objectID().uriRepresentation(storeId).toString();
        QCOMPARE(PromptLookup::promptForObjectURI(store, uri), mine);

        // Has the primary key of mine but another entity, so looking at the number alone would
        // wrongly accept it.
        const QString sessionUri = ObjectId(AIDataChatSession::entityName(), mine->primaryKey())
                                       .uriRepresentation(storeId)
                                       .toString();
        // Most entries differ from the good URI in a single respect: another owner, another
        // entity, a row that doesn't exist, another store id, an added query or a leading space.
        // The rest are no object URIs at all.
        const QStringList refused{
            theirs->objectID().uriRepresentation(storeId).toString(),
            m_user->objectID().uriRepresentation(storeId).toString(),
            sessionUri,
            ObjectId(AIPrompt::entityName(), 99).uriRepresentation(storeId).toString(),
            mine->objectID().uriRepresentation(QStringLiteral("other-store")).toString(),
            uri + QStringLiteral("?x=1"),
            QStringLiteral(" ") + uri,
            QStringLiteral("file:///etc/passwd"),
            QStringLiteral("Translate"),
            QString(),
        };
        for (const QString &text : refused)
            QVERIFY2(!PromptLookup::promptForObjectURI(store, text), qPrintable(text));
    }

    // The live list follows saves of its own context and saves merged in from elsewhere.
    void liveFetch()
    {
        add(QStringLiteral("first"), QStringLiteral("<<chat>>"), 2);
        QVERIFY(m_store->view()->saveData());
        LiveFetch live(m_store->view(),
                       PromptQueries::sceneFetchRequest(m_user, PromptQueries::chatAndAsk()));
        QCOMPARE(names(live.objectsAs<AIPrompt>()), QStringList{"first"});
        // Created after the first load, so it counts only the resets caused by later saves.
        QSignalSpy resets(&live, &QAbstractItemModel::modelReset);

        // Its sortNumber 1 puts it ahead of first, so the coming save has to change the order as
        // well as the length.
        add(QStringLiteral("unsaved"), QStringLiteral("<<chat>>"), 1);
        QCOMPARE(live.rowCount(), 1);
        QVERIFY(m_store->view()->saveData());
        QCOMPARE(names(live.objectsAs<AIPrompt>()), (QStringList{"unsaved", "first"}));
        // One save causes one reset, even though a row was inserted before an existing one.
        QCOMPARE(resets.size(), 1);

        // The task gets the id by value and not m_user, because a managed object belongs to its
        // own context. The background context looks up its own copy of the user through the id.
        const ObjectId user = m_user->objectID();
        m_store->controller->performBackgroundTask([user](ManagedObjectContext &context) {
            auto *prompt = context.insert<AIPrompt>();
            prompt->setName(QStringLiteral("background"));
            prompt->setInUse(QStringLiteral("<<ask>>"));
            prompt->setSortNumber(3);
            context.object<AIUser>(user)->addPromptsObject(prompt);
            context.saveData();
        });
        // The merge arrives later through the event loop, so the check has to wait. The ask row is
        // listed since the request covers both scenes, and its sortNumber 3 puts it last.
        QTRY_COMPARE(names(live.objectsAs<AIPrompt>()), (QStringList{"unsaved", "first", "background"}));
        // The role hands out the same object that objectsAs() returns for that row, not a copy.
        QCOMPARE(live.data(live.index(2), LiveFetch::ObjectRole).value<QObject *>(),
                 live.objectsAs<AIPrompt>().at(2));

        // A change that keeps the rows reports their data, not a reset.
        QSignalSpy changed(&live, &QAbstractItemModel::dataChanged);
        // Taken as a baseline because the number of resets made by the background merge isn't
        // fixed here.
        const int before = int(resets.size());
        // The name takes no part in selecting or ordering this list, so the rows stay where they
        // are and a view can keep its selection and scroll position.
        live.objectsAs<AIPrompt>().first()->setName(QStringLiteral("renamed"));
        QVERIFY(m_store->view()->saveData());
        QCOMPARE(resets.size(), before);
        QCOMPARE(changed.size(), 1);

        // A new request takes effect at once, without a save. The other user has no prompts, so
        // the list becomes empty.
        live.setFetchRequest(PromptQueries::sceneFetchRequest(m_other, PromptQueries::chatAndAsk()));
        QCOMPARE(live.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_PromptModel)
#include "tst_PromptModel.moc"
