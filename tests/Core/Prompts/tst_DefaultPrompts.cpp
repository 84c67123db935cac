/*
 * Pins down the built-in prompts: the fixed tables, the rows that insertDefaultPrompts() makes
 * from them, and the rule that tells such a row from a service prompt. The insert test goes from
 * an empty store through a fixed-clock insert and a save to the list queries, because the order
 * users see results from the sort numbers given at insertion. The expected ids are written out
 * here, so a change to the tables has to be made in both places.
 */
#include "../../Store/StoreFixture.h"

#include "Foundation/Clock.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/PromptQueries.h"

#include <QScopeGuard>
#include <QTest>

namespace {
// The cast is unchecked, so pass only results of requests that fetch AIPrompt.
QStringList uniqueIds(const QList<ManagedObject *> &objects)
{
    QStringList ids;
    for (ManagedObject *object : objects)
        ids.append(static_cast<AIPrompt *>(object)->uniqueId());
    return ids;
}
} // namespace

class tst_DefaultPrompts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tables()
    {
        const QString &formatting = DefaultPrompts::formattingTemplate();
        // The exact length catches edits in the middle of the text, which the checks of its start
        // and end would miss.
        QCOMPARE(formatting.size(), 1071);
        QVERIFY(formatting.startsWith(QStringLiteral(
            R"(I have a piece of OCR recognized text, the content is """${selection}""", I need)")));
        QVERIFY(formatting.endsWith(QStringLiteral("the returned results use the Markdown format.")));
        const QString &previous = DefaultPrompts::previousFormattingTemplate();
        QCOMPARE(previous.size(), 1072);
        // Here six quotes stand on each side of ${text}, 19 characters in all, against three on
        // each side of ${selection}, 18 in all. That agrees with the sizes 1072 and 1071.
        QVERIFY(previous.contains(QStringLiteral(R"(the content is """"""${text}"""""", I need)")));

        QStringList ids;
        for (const DefaultPrompts::Row &row : DefaultPrompts::defaultPrompts())
            ids.append(row.uniqueId);
        // Row order and defaultPromptIds() hold the same eight ids in different orders: -8 is
        // sixth here and last there. Neither list can replace the other.
        QCOMPARE(ids, (QStringList{"-6", "-5", "-4", "-3", "-1", "-8", "-2", "-7"}));
        QCOMPARE(DefaultPrompts::defaultPromptIds(),
                 (QStringList{"-6", "-5", "-4", "-3", "-1", "-2", "-7", "-8"}));
        for (const QString &id : DefaultPrompts::defaultPromptIds())
            QVERIFY(DefaultPrompts::defaultKeysByUniqueId().contains(id));
        QCOMPARE(DefaultPrompts::defaultKeysByUniqueId().value(QStringLiteral("-6")),
                 QStringLiteral("translate"));
        QCOMPARE(DefaultPrompts::defaultKeyOrders().value(QStringLiteral("chat")).size(), 15);
        QCOMPARE(DefaultPrompts::defaultKeyOrders().value(QStringLiteral("read")).size(), 6);
        QCOMPARE(DefaultPrompts::defaultKeyOrders().value(QStringLiteral("write")).size(), 11);
    }

    // Inserted within one millisecond, ascending lists show Q&A first and Translate last; the rows are
    // offered in chat, so the chat and ask lists find them.
    void insertDefaultPrompts()
    {
        StoreFixture store;
        store.controller->start();
        QTRY_VERIFY(store.controller->currentUser());
        AIUser *user = store.controller->currentUser();
        QList<AIPrompt *> inserted;
        {
            Clock::setSource([] { return Q_INT64_C(1700000000250); });
            // The guard also resets the clock when a check returns early, so later tests don't
            // inherit the fixed time. The inner block ends before the save.
            const auto restore = qScopeGuard([] { Clock::setSource({}); });
            inserted = DefaultPrompts::insertDefaultPrompts(user, store.view());
        }
        QCOMPARE(inserted.size(), 8);
        QVERIFY(store.view()->hasChanges()); // not saved by the insert
        const AIPrompt *translate = inserted.first();
        QCOMPARE(translate->uniqueId(), QStringLiteral("-6"));
        // The first row gets the largest offset, clock plus 8, so ascending order shows the rows
        // in the reverse of their insertion.
        QCOMPARE(translate->sortNumber(), 1700000000250.0 + 8);
        QCOMPARE(translate->barSortIndex(), 8);
        QVERIFY(translate->barPin());
        QCOMPARE(translate->status(), QStringLiteral("Valid"));
        QVERIFY(!translate->keyValue());
        QCOMPARE(translate->user(), user);
        for (const AIPrompt *prompt : inserted) {
            QVERIFY(DefaultPrompts::isLocalDefault(*prompt));
            QVERIFY(!prompt->isPreset());
            QVERIFY(!prompt->hide());
        }
        QVERIFY(store.view()->saveData());

        const QStringList reversed{"-7", "-2", "-8", "-1", "-3", "-4", "-5", "-6"};
        const QList<AIPrompt::PromptUseScene> chat{AIPrompt::PromptUseScene::chat};
        QCOMPARE(uniqueIds(store.view()->execute(
                     PromptQueries::sceneFetchRequest(user, PromptQueries::chatAndAsk()))),
                 reversed);
        // This list is ordered by barSortIndex instead of sortNumber; both run the same way here,
        // so the result is the same.
        QCOMPARE(uniqueIds(store.view()->execute(PromptQueries::quickAskFetchRequest(user, chat))), reversed);
        QCOMPARE(uniqueIds(store.view()->execute(PromptQueries::pinnedSceneFetchRequest(user, chat))),
                 QStringList{"-6"});

        // A second insert is the caller's mistake, and shows as such.
        DefaultPrompts::insertDefaultPrompts(user, store.view());
        QVERIFY(store.view()->saveData());
        // Nothing is deduplicated by uniqueId: 8 rows and 8 more give 16.
        QCOMPARE(user->prompts().size(), 16);
    }

    void localRowsAreNotServicePrompts()
    {
        QVERIFY(DefaultPrompts::isLocalDefault(QStringLiteral("-3"), QString()));
        // The same id with a key belongs to the service; only a listed id without a key counts as
        // local.
        QVERIFY(
            !DefaultPrompts::isLocalDefault(QStringLiteral("-3"), QStringLiteral("fix_spelling_grammar")));
        QVERIFY(!DefaultPrompts::isLocalDefault(QStringLiteral("-9"), QString()));
        QVERIFY(!DefaultPrompts::isLocalDefault(QString(), QString()));
    }
};

QTEST_GUILESS_MAIN(tst_DefaultPrompts)
#include "tst_DefaultPrompts.moc"
