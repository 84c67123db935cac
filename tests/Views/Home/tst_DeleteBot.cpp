#include "../../Service/ServiceTestSupport.h"
#include "ChatStoreFixture.h"
#include "Core/Bots/BotMerge.h"
#include "Models/Home/PeopleListCellModel.h"

#include <QTest>

using Tab = TabIndex;

// "Delete bot" on the bots tab against the fake service: what goes at once, what waits for the service, and
// what a refusal leaves for the next sync's merge.
class tst_DeleteBot : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    static QJsonObject record(qint64 botId, const QString &name)
    {
        return {{"bot_id", botId},  {"local_id", 0},   {"creator", 7},        {"name", name},
                {"prompt", ""},     {"gender", 0},     {"category", ""},      {"avatar", ""},
                {"signature", ""},  {"bot_type", 1},   {"first_command", ""}, {"greeting", ""},
                {"update_time", 5}, {"create_time", 1}};
    }

    // The list's environment as the shell makes it.
    static ChatListEnvironment wired(ChatStoreFixture &store)
    {
        ChatListEnvironment environment = store.environment();
        environment.deleteRobot = [environment](const QString &botId, AIDataChatPeople *bot) {
            PeopleListCellModel::deleteAtService(botId, bot, environment);
        };
        return environment;
    }

    // A saved persona bot known to the service under `botId`, with one conversation.
    static AIDataChatPeople *savedBot(ChatStoreFixture &store, const QString &name, const QString &botId)
    {
        AIDataChatPeople *bot = store.bot(name);
        bot->setSaved(true);
        bot->setBotId(botId);
        store.session(bot, 1);
        store.save();
        return bot;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void unsavedGoesWithoutRequest()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Local"));
        store.save();
        const ObjectId id = bot->objectID();
        PeopleListCellModel::confirmDelete(bot, wired(store), Tab::contact);
        QCOMPARE(store.view()->existingObject(id), nullptr);
        QVERIFY(m_fake.requests().isEmpty());
    }

    // Hidden at once, gone with its conversation after the reply; the chats tab and "LastChatRobotID" let go
    // of it, and the bots tab keeps another bot it shows.
    void savedGoesWhenTheServiceConfirms()
    {
        ChatStoreFixture store;
        m_fake.setBots({record(42, "Known")});
        AIDataChatPeople *bot = savedBot(store, QStringLiteral("Known"), QStringLiteral("42"));
        AIDataChatPeople *other = store.bot(QStringLiteral("Other"));
        store.save();
        store.selection.select(other, Tab::contact);
        store.selection.select(bot, Tab::chat);
        store.defaults.saveLastChatRobotID(bot->id());
        const ObjectId id = bot->objectID();
        const ObjectId session = bot->sessions().first()->objectID();

        PeopleListCellModel::confirmDelete(bot, wired(store), Tab::contact);
        QVERIFY(bot->removed());
        QTRY_COMPARE(store.view()->existingObject(id), nullptr);
        QCOMPARE(store.view()->existingObject(session), nullptr);
        QVERIFY(m_fake.bots().isEmpty());
        QCOMPARE(store.selection.selectedContact(Tab::contact), other);
        QCOMPARE(store.selection.selectedContact(Tab::chat), nullptr);
        QCOMPARE(store.defaults.lastChatRobotID().value_or(QString()), QString());
    }

    // A refusal keeps the bot hidden and removed, with a warning; the next merge deletes it at the service
    // and then here.
    void refusalIsFinishedByTheNextMerge()
    {
        ChatStoreFixture store;
        m_fake.setBots({record(43, "Kept")});
        m_fake.addScenario({{"path", "/v1/bots/delete"}, {"status", 500}, {"body", "down"}, {"times", 1}});
        AIDataChatPeople *bot = savedBot(store, QStringLiteral("Kept"), QStringLiteral("43"));
        const ObjectId id = bot->objectID();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bot delete failed"));
        PeopleListCellModel::confirmDelete(bot, wired(store), Tab::contact);
        QTRY_VERIFY(store.events.indexOf(QRegularExpression("Network_sync_error .*from: menual.*")) >= 0);
        QVERIFY(store.view()->existingObject(id));
        QVERIFY(bot->removed());

        BotMerge::mergeServiceRobots(store.controller, store.user->objectID(),
                                     {*AINetwork::SystemRobots::Robot::fromJson(record(43, "Kept"))}, {});
        QTRY_VERIFY(m_fake.bots().isEmpty());
        QTRY_COMPARE(store.view()->existingObject(id), nullptr);
    }
};

QTEST_MAIN(tst_DeleteBot)
#include "tst_DeleteBot.moc"
