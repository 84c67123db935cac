/*
 * Follows the current user through a PersistenceController: how the first user is made from a
 * resource, chosen at start, turned into an account at sign-in and upgraded from older data.
 * Making the first user involves background work, so tests wait for currentUser or drain the tasks
 * before they look at the results. The fixture records outside effects such as the last chat,
 * starts and restarts, and its open call gives a fresh controller on the same data to imitate an
 * app restart. Objects belong to one context, so only object ids are carried between contexts or
 * across a reopen.
 */
#include "StoreFixture.h"

#include "Core/Chat/ChatStatus.h"
#include "App/Links/StoreUserLink.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {
// Describes a guest with the five model bots 1001 to 1005 and one persona with a text id, six
// friends in all. The signature is a number on purpose, to show what happens to a value of the
// wrong type.
QJsonObject fixtureResource()
{
    QJsonArray friends;
    for (int id = 1001; id <= 1005; ++id)
        friends.append(StoreFixture::bot(id, QStringLiteral("Bot%1").arg(id), id == 1005 ? 7 : 3));
    friends.append(StoreFixture::bot(QStringLiteral("persona"), QStringLiteral("Émile"), 1));
    return {{"name", "Guest"},
            {"signature", 42},
            {"career", "Tester"},
            {"default", true},
            {"avatar", "avatar_default"},
            {"friends", friends}};
}

QStringList localIds(const QList<AIDataChatPeople *> &bots)
{
    QStringList ids;
    for (AIDataChatPeople *bot : bots)
        ids.append(bot->localId());
    // Sorted so that comparisons do not depend on the order in which the relationship returns the
    // bots.
    ids.sort();
    return ids;
}
} // namespace

class tst_CurrentUser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultUserFromTheResource()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        AIUser *user = AIUser::createDefaultUser(store.view());
        QVERIFY(store.view()->saveData());
        // The resource holds no id, so this one has to come from the environment the fixture sets
        // up.
        QCOMPARE(user->id(), QStringLiteral("DEVICE-1"));
        QCOMPARE(user->name(), QStringLiteral("Guest"));
        // The resource's 42 is not text; it is dropped and not turned into "42".
        QVERIFY(user->signature().isNull());
        QCOMPARE(user->career(), QStringLiteral("Tester"));
        QVERIFY(user->isDefault());
        QCOMPARE(user->avatar()->payload(), QStringLiteral("avatar_default"));
        QCOMPARE(user->gender()->gender(), GenderObj::Gender::none);
        QCOMPARE(user->apiConfig()->serviceMethod(), QStringLiteral("defaultApi"));
        QCOMPARE(localIds(user->chatPeople()),
                 (QStringList{"1001", "1002", "1003", "1004", "1005", "persona"}));
        QCOMPARE(user->chatGroups().size(), 1);
        AIDataChatGroup *group = user->chatGroups().first();
        // The persona is a contact of the user but not a member of the default group, which takes
        // the model bots alone.
        QCOMPARE(localIds(group->people()), (QStringList{"1001", "1002", "1003", "1004", "1005"}));
        QCOMPARE(group->defaultRobot()->localId(), QStringLiteral("1005"));
        // Creating the user also creates the default group, whose id is recorded as the last chat,
        // so the app has a chat to open.
        QCOMPARE(store.lastChat, std::optional<QString>(group->id()));
        for (AIDataChatPeople *bot : user->chatPeople()) {
            if (bot->localId() == QLatin1String("persona"))
                QCOMPARE(bot->latinIndexedName(), QStringLiteral("EMILE"));
        }
    }

    void shippedResourceHasTheModelBots()
    {
        StoreFixture store;
        // No resource is set in this test, so the user is read from the one the environment points
        // to by default.
        AIUser *user = AIUser::createDefaultUser(store.view());
        QCOMPARE(localIds(user->chatPeople()), (QStringList{"1001", "1002", "1003", "1004", "1005"}));
        for (AIDataChatPeople *bot : user->chatPeople())
            QVERIFY(bot->saved() && !bot->canbeDeleted() && !bot->name().isEmpty() &&
                    !bot->greeting().isEmpty());
    }

    void missingResourceGivesABareUser()
    {
        StoreFixture store;
        // Points at a file that does not exist. The user is still returned, without id, contacts
        // or API settings, and can be saved.
        StoreEnvironment::shared().defaultUserResource =
            store.dir.filePath(QStringLiteral("missing.geojson"));
        AIUser *user = AIUser::createDefaultUser(store.view());
        QVERIFY(user->id().isNull());
        QVERIFY(user->contacts().isEmpty());
        QVERIFY(!user->apiConfig());
        QVERIFY(store.view()->saveData());
    }

    void loginTypeIsMatchedExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("oauth2") << "oauth2" << int(AIUser::LoginType::oauth2);
        QTest::newRow("device") << "device" << int(AIUser::LoginType::device);
        QTest::newRow("phone") << "phone" << int(AIUser::LoginType::phone);
        // The text is compared by exact case, so "OAuth2" has no login type; -1 stands for the
        // empty result.
        QTest::newRow("upper") << "OAuth2" << -1;
        QTest::newRow("other") << "email" << -1;
    }
    void loginTypeIsMatchedExactly()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        const auto found = AIUser::loginType(text);
        QCOMPARE(found ? int(*found) : -1, type);
    }

    void emptyStoreMakesTheFirstUser()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        QSignalSpy changed(store.controller.get(), &PersistenceController::currentUserChanged);
        store.controller->start();
        // With an empty store, start returns before there is a user, and callers must be ready for
        // a null current user until the signal comes.
        QVERIFY(!store.controller->currentUser());
        QTRY_VERIFY(store.controller->currentUser());
        // The user handed out must belong to the view context, whichever context it was first
        // written in.
        QCOMPARE(store.controller->currentUser()->managedObjectContext(), store.view());
        QCOMPARE(store.controller->currentUser()->chatPeople().size(), 6);
        QCOMPARE(store.starts, 1);
        // One change signal and one start are expected, so listeners do not set themselves up
        // twice for the first user.
        QCOMPARE(changed.size(), 1);
    }

    // One first start makes one default user, whether the device's sign-in is answered before or after
    // the first user has been written.
    void firstStartWithTheDeviceSignInMakesOneUser_data()
    {
        QTest::addColumn<bool>("signInFirst");
        QTest::newRow("sign-in answered first") << true;
        QTest::newRow("sign-in answered after") << false;
    }
    void firstStartWithTheDeviceSignInMakesOneUser()
    {
        QFETCH(bool, signInFirst);
        StoreFixture store;
        store.useResource(fixtureResource());
        QSemaphore writing;
        // Holds up the background work until the semaphore is released, so the first user cannot
        // be written yet. That lets the test decide whether the sign-in arrives before or after
        // it.
        store.controller->performBackgroundTask([&writing](ManagedObjectContext &) { writing.acquire(); });
        store.controller->start();
        const SignInFields device{
            QStringLiteral("device-DEVICE-1"), {}, {}, {}, QStringLiteral("device"), QStringLiteral("Guest")};
        bool refreshed = false;
        if (signInFirst)
            store.controller->refreshUser(device, [&refreshed] { refreshed = true; });
        // Must come before the wait for the current user, as the blocked task would otherwise keep
        // the first user from being written.
        writing.release();
        QTRY_VERIFY(store.controller->currentUser());
        if (!signInFirst)
            store.controller->refreshUser(device, [&refreshed] { refreshed = true; });
        QTRY_VERIFY(refreshed);
        // Finishes any work still queued, so that a second default user written late would show up
        // in the count below.
        store.controller->drainBackgroundTasks();
        QCOMPARE(store.view()->fetch<AIUser>().size(), 1);
        AIUser *user = store.controller->currentUser();
        // The sign-in must be applied to the one user in both orders, and not lost when it came
        // before that user existed.
        QCOMPARE(user->registerType(), QStringLiteral("device"));
        QCOMPARE(user->chatPeople().size(), 6);
        QVERIFY(!store.view()->hasChanges());
    }

    void startChoosesTheNewestDefaultUser()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        // "newest" has the latest update time, 30, but is not a default user. Of the two that are,
        // "new" with 20 beats "old" with 10.
        for (const auto &[id, isDefault, updated] :
             {std::tuple{"old", true, 10.0}, std::tuple{"new", true, 20.0},
              std::tuple{"newest", false, 30.0}}) {
            auto *user = store.view()->insert<AIUser>();
            user->setId(QString::fromLatin1(id));
            user->setDefault(isDefault);
            user->setUpdateTime(updated);
        }
        QVERIFY(store.view()->saveData());
        store.open();
        store.controller->start();
        // No wait is needed here: with users already stored, start sets the current user before it
        // returns.
        QCOMPARE(store.controller->currentUser()->id(), QStringLiteral("new"));
    }

    void startWithoutDefaultUserMakesOneUnsaved()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        store.view()->insert<AIUser>()->setId(QStringLiteral("someone"));
        QVERIFY(store.view()->saveData());
        store.open();
        store.controller->start();
        AIUser *user = store.controller->currentUser();
        // The store has a user, but none marked as default, so a new one is made directly in the
        // view context and left unsaved.
        QVERIFY(user && user->isInserted());
        QCOMPARE(user->id(), QStringLiteral("DEVICE-1"));
    }

    void firstSignInKeepsTheGuestsChats()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        store.controller->start();
        QTRY_VERIFY(store.controller->currentUser());
        AIUser *guest = store.controller->currentUser();
        AIDataChatPeople *bot = guest->chatPeople().first();
        // The object id is kept instead of the pointer, because the session is looked up again
        // after the store has been reopened.
        const ObjectId sessionId = AIDataContact::createSession(store.view(), bot)->objectID();
        QVERIFY(store.view()->saveData());

        store.controller->refreshUser({QStringLiteral("ACC-7"), QStringLiteral("a@example.org"),
                                       QStringLiteral("123"), QStringLiteral("not a url"),
                                       QStringLiteral("oauth2"), QStringLiteral("Ann")});
        AIUser *account = store.controller->currentUser();
        // The guest's own object becomes the account, and this is what keeps its chats: nothing
        // has to be copied, and no restart of the user data is needed.
        QCOMPARE(account, guest);
        QCOMPARE(account->id(), QStringLiteral("ACC-7"));
        QCOMPARE(account->name(), QStringLiteral("Ann"));
        QCOMPARE(account->email(), QStringLiteral("a@example.org"));
        QCOMPARE(account->registerType(), QStringLiteral("oauth2"));
        QCOMPARE(account->avatar()->payload(), QStringLiteral("avatar_default")); // not a URL: kept
        QCOMPARE(store.restarts, 0);
        QVERIFY(!store.view()->hasChanges());

        // The same account signing in again updates its name and avatar. A valid URL replaces the
        // avatar that "not a url" left alone.
        store.controller->refreshUser({QStringLiteral("ACC-7"),
                                       {},
                                       {},
                                       QStringLiteral("https://img.example.org/a.png"),
                                       QStringLiteral("oauth2"),
                                       QStringLiteral("Ann B")});
        QCOMPARE(account->avatar()->address(), QUrl(QStringLiteral("https://img.example.org/a.png")));
        QCOMPARE(store.restarts, 0);

        store.open();
        store.controller->start();
        QCOMPARE(store.controller->currentUser()->id(), QStringLiteral("ACC-7"));
        // The session made as a guest is still there after the sign-in and a reopen.
        QVERIFY(store.view()->object<AIDataChatSession>(sessionId));

        // Another account's sign-in on this device makes a new user and restarts the user data.
        store.controller->refreshUser(
            {QStringLiteral("ACC-8"), {}, {}, {}, QStringLiteral("phone"), QStringLiteral("Bo")});
        QCOMPARE(store.controller->currentUser()->id(), QStringLiteral("ACC-8"));
        QCOMPARE(store.restarts, 1);
        QCOMPARE(store.selectionsCleared, 1);
    }

    void legacyBotBecomesTheDefaultGroup_data()
    {
        QTest::addColumn<QVariant>("chatModel");
        QTest::addColumn<QString>("answerer");
        // The old bot's model decides who is named as the sender of its past messages: GPT-4.0
        // gives 1001, anything else or no model gives 1005.
        QTest::newRow("gpt-4 chats") << QVariant(QStringLiteral("GPT-4.0")) << "1001";
        QTest::newRow("other model") << QVariant(QStringLiteral("gpt-3.5")) << "1005";
        QTest::newRow("no model") << QVariant() << "1005";
    }
    void legacyBotBecomesTheDefaultGroup()
    {
        QFETCH(QVariant, chatModel);
        QFETCH(QString, answerer);
        StoreFixture store;
        QJsonObject resource = fixtureResource();
        // The resource offers bot 1001 only, so the group's default robot 1005 has to come from
        // the built-in record.
        resource.insert(QStringLiteral("friends"),
                        QJsonArray{StoreFixture::bot(1001, QStringLiteral("Four"), 3)});
        store.useResource(resource);
        ManagedObjectContext *view = store.view();
        auto *user = view->insert<AIUser>();
        user->setDefault(true);
        user->addContactsObject(
            AIDataChatPeople::createDefaultRobots(view, StoreFixture::bot(1001, "Four", 3)));
        // Local id 1000 marks the legacy bot that the upgrade looks for. Its recent text, session
        // and message are set below so that their move to the group can be checked.
        auto *legacy = AIDataChatPeople::createDefaultRobots(view, StoreFixture::bot(1000, "Old", 7));
        user->addContactsObject(legacy);
        legacy->setValue(QStringLiteral("chatModel"), chatModel);
        legacy->setTop(true);
        legacy->setRecentChatText(QStringLiteral("last words"));
        AIDataChatSession *session = AIDataContact::createSession(view, legacy);
        auto *message = view->insert<AIDataChatMessage>();
        message->setSession(session);
        QVERIFY(view->saveData());

        store.controller->start();
        // The upgrade finishes some time after start returns. Being marked removed is taken as the
        // sign that it is done.
        QTRY_VERIFY(legacy->removed());
        QVERIFY(!view->hasChanges());
        // The legacy bot is not deleted but marked removed and detached from the user, so it no
        // longer shows up among the contacts.
        QVERIFY(!legacy->user());
        QCOMPARE(user->chatGroups().size(), 1);
        AIDataChatGroup *group = user->chatGroups().first();
        QCOMPARE(group->defaultRobot()->name(), QStringLiteral("GPT-3.5")); // the built-in record
        // The session itself moves to the group and keeps its id, so its messages stay with it.
        QCOMPARE(group->chatSessionId(), session->id());
        QCOMPARE(group->recentChatText(), QStringLiteral("last words"));
        QVERIFY(group->top());
        QCOMPARE(session->chatRecipient(), group);
        // The message had no related recipient. With GPT-4.0 it is given 1001, although the
        // group's default robot is 1005.
        QCOMPARE(static_cast<AIDataChatPeople *>(message->relatedRecipient())->localId(), answerer);
    }

    void restartKeepsSessionsAndMessages()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        store.controller->start();
        QTRY_VERIFY(store.controller->currentUser());
        AIDataChatPeople *bot = store.controller->currentUser()->chatPeople().first();
        const QString botId = bot->id();
        ObjectId sessionId;
        store.controller->performBackgroundTask(
            [botId = bot->objectID(), &sessionId](ManagedObjectContext &context) {
                // The bot belongs to the view context, so the task takes its object id and looks
                // up its own copy here.
                auto *mine = context.object<AIDataChatPeople>(botId);
                AIDataChatSession *session = AIDataContact::createSession(&context, mine);
                for (int i = 0; i < 3; ++i) {
                    auto *message = context.insert<AIDataChatMessage>();
                    message->setSession(session);
                    message->setMessage(QStringLiteral("m%1").arg(i));
                    // Times run backwards, 100, 99 and 98, so the order of creation time differs
                    // from the order of insertion.
                    message->setCreationTime(100 - i);
                    message->setChatStatus(ChatStatus::receiveComplete);
                    message->setSourceType(ChatSourceObj(ChatSourceObj::SourceType::other));
                }
                context.saveData();
                sessionId = session->objectID();
            });
        // Waits for the task, which writes to the local sessionId, before that id is used. The bot
        // in the view must by then show the session saved in the other context.
        store.controller->drainBackgroundTasks();
        QCOMPARE(bot->sessions().size(), 1);

        store.open();
        auto *session = store.view()->object<AIDataChatSession>(sessionId);
        QVERIFY(session);
        QCOMPARE(session->chatRecipient()->id(), botId);
        const FetchRequest request = AIDataChatMessage::fetchRequestForSession(session);
        QStringList texts;
        for (ManagedObject *object : store.view()->execute(request)) {
            auto *message = static_cast<AIDataChatMessage *>(object);
            texts.append(message->message());
            QCOMPARE(message->chatStatus(), ChatStatus::receiveComplete);
            QCOMPARE(message->sourceType()->source(), ChatSourceObj::SourceType::other);
        }
        // The request sorts by creation time, oldest first, so m2 with time 98 leads.
        QCOMPARE(texts, (QStringList{"m2", "m1", "m0"}));
    }

    void shellSignInRecordsReachTheStore()
    {
        StoreFixture store;
        store.useResource(fixtureResource());
        StoreUserLink link(*store.controller);
        // The controller has not been started and has no user, so there is no register type to
        // report.
        QVERIFY(!link.currentUserRegisterType());
        const auto record = SignInRecord::fromJson({{"id", "ACC-1"},
                                                    {"email", "e@example.org"},
                                                    {"phone", ""},
                                                    {"avatar", ""},
                                                    {"register_type", "oauth2"},
                                                    {"nickname", "Nia"}});
        // Empty texts for phone and avatar do not make a record invalid.
        QVERIFY(record);
        bool done = false;
        link.refreshUser(*record, [&done] { done = true; });
        // No wait is needed: without a user, the sign-in makes one and calls back before
        // refreshUser returns.
        QVERIFY(done);
        QCOMPARE(store.controller->currentUser()->name(), QStringLiteral("Nia"));
        QCOMPARE(link.currentUserRegisterType(), std::optional<QString>(QStringLiteral("oauth2")));
        link.setCurrentUserRegisterType(QStringLiteral("phone"));
        link.saveData();
        QVERIFY(!store.view()->hasChanges());
    }

    void failedUserFetchStillMergesBackgroundSaves()
    {
        StoreFixture store;
        QSqlQuery drop(store.controller->store()->connection());
        // Other tables refer to AIUser, so foreign keys are switched off first to let the table be
        // dropped.
        QVERIFY(drop.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE AIUser")));
        // Declares the expected critical message, which has to name the entity whose fetch failed.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("AIUser")));
        store.controller->start();
        QVERIFY(!store.controller->currentUser());
        auto *message = store.view()->insert<AIDataChatMessage>();
        QVERIFY(store.view()->saveData());
        const ObjectId id = message->objectID();
        store.controller->performBackgroundTask([id](ManagedObjectContext &context) {
            context.object<AIDataChatMessage>(id)->setMessage(QStringLiteral("streamed"));
            context.saveData();
        });
        // The view's own object must pick up the background change, even though start ended
        // without a user.
        QTRY_COMPARE(message->message(), QStringLiteral("streamed"));
    }

    void objectUrisDeleteOnlyOurRecords()
    {
        StoreFixture store;
        auto *user = store.view()->insert<AIUser>();
        QVERIFY(store.view()->saveData());
        const QString storeId = store.controller->store()->storeId();
        // The address names a real record by its primary key but another store id, so it must be
        // refused. A matching key alone is not enough.
        QVERIFY(!store.controller->deleteObject(
            QUrl(QStringLiteral("x-orbel-store://elsewhere/AIUser/%1").arg(user->primaryKey()))));
        QVERIFY(!store.controller->deleteObject(QUrl(QStringLiteral("file:///etc/passwd"))));
        // Only the address built with this store's own id deletes the record, and the fetch below
        // confirms that it is gone.
        QVERIFY(store.controller->deleteObject(user->objectID().uriRepresentation(storeId)));
        QVERIFY(store.view()->fetch<AIUser>().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CurrentUser)
#include "tst_CurrentUser.moc"
