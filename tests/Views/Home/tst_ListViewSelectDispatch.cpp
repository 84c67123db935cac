/*
 * Checks how ListViewSelectDispatch keeps one command for each tab, and how the selected contact,
 * the edited contact and the last chat model follow from what is chosen. Contacts are real objects
 * in a store's view context, so deletions reach the dispatcher through context saves, from the
 * view or from the background. One store serves all the tests and objects inserted by one stay for
 * the next, while each test that needs a dispatcher makes its own.
 */
#include "../../Store/StoreFixture.h"

#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Models/Home/ListViewSelectDispatch.h"

#include <QSignalSpy>
#include <QTest>

using Command = ListViewSelectDispatch::DispatchCommand;
// Lets the enum travel through a QVariant, which the data table and QFETCH need.
Q_DECLARE_METATYPE(Command::Case)

class tst_ListViewSelectDispatch : public QObject
{
    Q_OBJECT

    AIDataChatPeople *bot(const QString &model)
    {
        // The object is inserted but not saved; a test that depends on stored objects has to save
        // the view itself.
        auto *robot = m_store.view()->insert<AIDataChatPeople>();
        robot->setId(Store::newUuid());
        // An empty argument leaves the attribute unset instead of storing an empty string.
        if (!model.isEmpty())
            robot->setChatModel(model);
        return robot;
    }

    StoreFixture m_store;

private Q_SLOTS:
    void tabIndexFromRawValue()
    {
        QCOMPARE(TabIndexes::fromRawValue(0), std::optional(TabIndex::chat));
        QCOMPARE(TabIndexes::fromRawValue(1), std::optional(TabIndex::contact));
        // Values on both sides of the range give no tab at all, not the nearest one.
        QCOMPARE(TabIndexes::fromRawValue(2), std::nullopt);
        QCOMPARE(TabIndexes::fromRawValue(-1), std::nullopt);
    }

    // What the three queries answer for each of the five commands.
    void queries_data()
    {
        QTest::addColumn<Command::Case>("kind");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("editing");
        // Editing implies being selected, so a bot under edit answers both queries; under select
        // it answers only the first.
        QTest::newRow("edit") << Command::Case::edit << true << true;
        QTest::newRow("select") << Command::Case::select << true << false;
        QTest::newRow("none") << Command::Case::none << false << false;
        QTest::newRow("create") << Command::Case::create << false << false;
        QTest::newRow("discover") << Command::Case::discover << false << false;
    }

    void queries()
    {
        QFETCH(Command::Case, kind);
        QFETCH(bool, selected);
        QFETCH(bool, editing);
        AIDataChatPeople *robot = bot(QStringLiteral("gpt-4"));
        // A case added to the table needs an entry here too, because value() returns a
        // default-made command for a missing key.
        const QMap<Command::Case, Command> commands{{Command::Case::edit, Command::edit(robot)},
                                                    {Command::Case::select, Command::select(robot)},
                                                    {Command::Case::none, Command::none()},
                                                    {Command::Case::create, Command::create()},
                                                    {Command::Case::discover, Command::discover()}};
        ListViewSelectDispatch dispatch;
        dispatch.setCommand(TabIndex::contact, commands.value(kind));
        QCOMPARE(dispatch.commandForTab(TabIndex::contact).kind(), kind);
        QCOMPARE(dispatch.selectedContact(TabIndex::contact), selected ? robot : nullptr);
        QCOMPARE(dispatch.editingContact(TabIndex::contact), editing ? robot : nullptr);
        // The other tab keeps its own command.
        QCOMPARE(dispatch.commandForTab(TabIndex::chat), Command::none());
    }

    void commandsAreEqualByCaseAndContactObject()
    {
        AIDataChatPeople *a = bot(QStringLiteral("gpt-4"));
        AIDataChatPeople *twin = bot(QStringLiteral("gpt-4"));
        // The twin now matches in id and model and differs only as an object, so the comparison
        // below can't be going by id.
        twin->setId(a->id());
        QVERIFY(Command::edit(a) == Command::edit(a));
        QVERIFY(!(Command::select(a) == Command::edit(a)));
        QVERIFY(!(Command::edit(a) == Command::edit(twin))); // same id, another object
        QVERIFY(Command::create() == Command::create());
        QVERIFY(!(Command::create() == Command::discover()));
        // A command given to the constructor goes to both tabs.
        ListViewSelectDispatch editing(Command::edit(a));
        QVERIFY(editing.commandForTab(TabIndex::chat) == Command::edit(a));
        QVERIFY(editing.commandForTab(TabIndex::contact) == Command::edit(a));
    }

    // Only the first bot chosen on the chats tab names the last chat model.
    void lastChatModelComesFromTheFirstBotOnTheChatsTab()
    {
        ListViewSelectDispatch dispatch;
        auto *group = m_store.view()->insert<AIDataChatGroup>();
        dispatch.select(group, TabIndex::chat);
        dispatch.select(bot(QStringLiteral("claude-2")), TabIndex::contact);
        QCOMPARE(dispatch.lastChatModel(), QString());
        dispatch.select(bot(QString()), TabIndex::chat); // a bot without a model leaves it empty
        QCOMPARE(dispatch.lastChatModel(), QString());
        // The name is still empty at this point, so this model is taken. The group, the bot on the
        // contact tab and the bot without a model did not use up the chance.
        dispatch.select(bot(QStringLiteral("gpt-4")), TabIndex::chat);
        QCOMPARE(dispatch.lastChatModel(), QStringLiteral("gpt-4"));
        AIDataChatPeople *second = bot(QStringLiteral("gpt-3.5-turbo"));
        // The selection moves to the second bot, but the name stays "gpt-4" since it is already
        // filled.
        dispatch.select(second, TabIndex::chat);
        QCOMPARE(dispatch.lastChatModel(), QStringLiteral("gpt-4"));
        QCOMPARE(dispatch.selectedContact(TabIndex::chat), second);
    }

    // Every write notifies, also one that changes nothing, so views holding the dispatcher redraw.
    void everyWriteSignals()
    {
        ListViewSelectDispatch dispatch;
        QSignalSpy commands(&dispatch, &ListViewSelectDispatch::commandChanged);
        QSignalSpy models(&dispatch, &ListViewSelectDispatch::lastChatModelChanged);
        QSignalSpy themes(&dispatch, &ListViewSelectDispatch::currentThemeChanged);
        QSignalSpy webapi(&dispatch, &ListViewSelectDispatch::supportWebapiChanged);
        dispatch.setCommand(TabIndex::chat, Command::none());
        dispatch.setCommand(TabIndex::chat, Command::none());
        dispatch.resetCommands();
        dispatch.setLastChatModel(QString());
        dispatch.setCurrentTheme(0);
        dispatch.setCurrentTheme(1);
        dispatch.setSupportWebapi(std::nullopt);
        // Two calls of setCommand and one of resetCommands make 3: the reset signals once, not
        // once for each tab.
        QCOMPARE(commands.count(), 3);
        QCOMPARE(models.count(), 1);
        QCOMPARE(themes.count(), 2);
        QCOMPARE(webapi.count(), 1);
        QCOMPARE(dispatch.currentTheme(), 1);
        QCOMPARE(dispatch.supportWebapi(), std::nullopt);
    }

    void resetSetsBothTabsToNone()
    {
        ListViewSelectDispatch dispatch;
        dispatch.select(bot(QStringLiteral("gpt-4")), TabIndex::chat);
        dispatch.setCommand(TabIndex::contact, Command::discover());
        dispatch.resetCommands();
        QCOMPARE(dispatch.commandForTab(TabIndex::chat), Command::none());
        QCOMPARE(dispatch.commandForTab(TabIndex::contact), Command::none());
        QCOMPARE(dispatch.lastChatModel(), QStringLiteral("gpt-4")); // not a command
    }

    // A deleted contact leaves every command that holds it, whichever context deleted it; the other
    // commands stay.
    void deletingAContactResetsTheCommandsHoldingIt()
    {
        ManagedObjectContext *view = m_store.view();
        AIDataChatPeople *doomed = bot(QStringLiteral("gpt-4"));
        AIDataChatPeople *kept = bot(QStringLiteral("gpt-4"));
        // Saved first, so that both bots exist in the store and the background context can find
        // the kept one by its id later.
        view->saveData();
        ListViewSelectDispatch dispatch;
        // Connects the dispatcher to the context's deletions; it comes before the first deletion
        // so that none is missed.
        dispatch.followDeletions(view);
        dispatch.select(doomed, TabIndex::chat);
        dispatch.setCommand(TabIndex::contact, Command::edit(kept));

        // Deleting alone changes no command. The contact is dropped on the save, so until then the
        // selection still returns the doomed object.
        view->deleteObject(doomed);
        QCOMPARE(dispatch.selectedContact(TabIndex::chat), doomed); // not yet saved
        view->saveData();
        QCOMPARE(dispatch.commandForTab(TabIndex::chat), Command::none());
        QCOMPARE(dispatch.editingContact(TabIndex::contact), kept);

        // The kept bot is now held twice, selected on one tab and edited on the other, so a single
        // deletion has to clear both.
        dispatch.select(kept, TabIndex::chat);
        const ObjectId id = kept->objectID();
        // Only the id crosses over, because an object belongs to its own context; the task fetches
        // its own copy and deletes that.
        m_store.controller->performBackgroundTask([id](ManagedObjectContext &background) {
            background.deleteObject(background.existingObject(id));
            background.saveData();
        });
        // The background save reaches the view at some later turn of the event loop, so the first
        // check polls. The second reads at once, as both commands are expected to go together.
        QTRY_COMPARE(dispatch.commandForTab(TabIndex::chat), Command::none());
        QCOMPARE(dispatch.commandForTab(TabIndex::contact), Command::none());
    }
};

// Nothing here needs a widget, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_ListViewSelectDispatch)
#include "tst_ListViewSelectDispatch.moc"
