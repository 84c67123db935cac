/*
 * Checks how the chat entities are created, looked up, linked and deleted through a managed object
 * context. Tests that need records open their own StoreFixture, insert through its view context
 * and then read back properties, fetch results or raw SQL. Saving is explicit, and several tests
 * check hasChanges or isInserted to pin down which operations save by themselves and which leave
 * that to the caller. Where the stored state matters, the store is reopened before fetching, so
 * that objects still in memory cannot hide a missing write.
 */
#include "StoreFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Core/Chat/ChatModelType.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {
QStringList names(const QList<AIDataChatPeople *> &bots)
{
    QStringList result;
    for (AIDataChatPeople *bot : bots)
        result.append(bot->name());
    return result;
}

// Inserts a robot without saving it. A null user leaves the bot without an owner, which is enough
// for tests that look only at the bot or at a group. The avatar name "c" is relied on by
// derivedValuesOfBots, where it ends the digested text.
AIDataChatPeople *makeBot(ManagedObjectContext *context, AIUser *user, const QString &name,
                          const QString &localId,
                          PeopleObj::ChatbotType type = PeopleObj::ChatbotType::gpt3Bot)
{
    auto *bot = context->insert<AIDataChatPeople>();
    bot->setId(Store::newUuid());
    bot->setName(name);
    bot->setLocalId(localId);
    bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, type));
    bot->setAvatar(AvatarObj::name(QStringLiteral("c")));
    if (user)
        user->addContactsObject(bot);
    return bot;
}
} // namespace

class tst_ChatEntities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findOrCreateSplitsAtCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<int>("found");
        // Names are not trimmed: the space after the comma stays, so " b" is a different category
        // from "b".
        QTest::newRow("blank kept") << "a, b" << QStringList() << QStringList{"a", " b"} << 0;
        QTest::newRow("double comma") << "a,,b" << QStringList() << QStringList{"a", "b"} << 0;
        // An empty text still yields one category with an empty name, although the empty piece
        // between two commas in the row above is dropped.
        QTest::newRow("empty is one name") << "" << QStringList() << QStringList{""} << 0;
        QTest::newRow("duplicates once") << "a,a" << QStringList() << QStringList{"a"} << 0;
        QTest::newRow("all existing") << "a,b" << QStringList{"a", "b"} << QStringList() << 2;
        // Two stored categories may share a name, and a single wanted name then returns both of
        // them, hence a count of 2.
        QTest::newRow("shared name") << "a" << QStringList{"a", "a"} << QStringList() << 2;
    }
    void findOrCreateSplitsAtCommas()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, made);
        QFETCH(int, found);
        StoreFixture store;
        AIDataChatCategory::createCategories(existing, store.view());
        // Without existing names nothing has been inserted, so the result of the save is left out
        // of account in that case.
        QVERIFY(store.view()->saveData() || existing.isEmpty());
        const auto result = AIDataChatCategory::findOrCreate(store.view(), text);
        QStringList madeNames;
        int foundCount = 0;
        for (AIDataChatCategory *category : result) {
            // The existing categories were saved above and no longer count as inserted, so this
            // flag separates the ones findOrCreate made from the ones it found.
            if (category->isInserted())
                madeNames.append(category->name());
            else
                ++foundCount;
        }
        QCOMPARE(madeNames, made);
        QCOMPARE(foundCount, found);
    }

    void builtInBotsReadLoosely_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("localId");
        QTest::addColumn<QString>("chatModel");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("peopleType");
        QTest::addColumn<int>("chatbotType");
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("add");
        const QJsonObject robotChat{{"PeopleType", 1}, {"ChatbotType", 2}};
        // Id 1003 alone brings claude2 and the saved flag, whether given as a number or, in the
        // next row, as text. Without a PeopleType entry the two type values come out as 0 and 1.
        QTest::newRow("number id 1003") << QJsonObject{{"ID", 1003}} << "1003"
                                        << "claude2" << true << 0 << 1 << false << 0 << 0 << false;
        QTest::newRow("text id 1003") << QJsonObject{{"ID", "1003"}, {"Add", "YeS"}} << "1003"
                                      << "claude2" << true << 0 << 1 << false << 0 << 0 << true;
        // An id without built-in settings keeps gpt-3.5 and stays unsaved. Add is read from the
        // number 1 here, and from "YeS" and "t" in other rows.
        QTest::newRow("id 42") << QJsonObject{{"ID", 42}, {"Add", 1}, {"Gender", 2}} << "42"
                               << "gpt-3.5" << false << 0 << 1 << false << 2 << 0 << true;
        // Values out of range are replaced, not refused: gender 7 becomes 1, and source 2 in the
        // next row becomes 0. Gender 2 and source 1 pass unchanged.
        QTest::newRow("no id") << QJsonObject{{"Gender", 7}, {"Source", 1}, {"Add", "no"}} << ""
                               << "gpt-3.5" << false << 0 << 1 << false << 1 << 1 << false;
        // The combination of people type 1 and chatbot type 2 comes out pinned to the top, though
        // the record says nothing about that.
        QTest::newRow("chat bot pinned")
            << QJsonObject{{"PeopleType", robotChat}, {"Gender", 1}, {"Source", 2}} << ""
            << "gpt-3.5" << false << 1 << 2 << true << 1 << 0 << false;
        // The kind is read strictly, unlike the id and Add: "2" as text does not count as the
        // number 2, so the chatbot type falls to 1. The bot is then not pinned either.
        QTest::newRow("bot kind as text")
            << QJsonObject{{"PeopleType", QJsonObject{{"PeopleType", 1}, {"ChatbotType", "2"}}}, {"Add", "t"}}
            << ""
            << "gpt-3.5" << false << 1 << 1 << false << 0 << 0 << true;
        QTest::newRow("built-in 1005") << AIDataChatPeople::builtInGpt35Record() << "1005"
                                       << "gpt-3.5" << true << 1 << 7 << false << 0 << 0 << true;
    }
    void builtInBotsReadLoosely()
    {
        QFETCH(QJsonObject, record);
        StoreFixture store;
        // Taken before the bot is made, so it is a lower bound for the creation time checked
        // below.
        const double before = Store::now();
        AIDataChatPeople *bot = AIDataChatPeople::createDefaultRobots(store.view(), record);
        QTEST(bot->localId(), "localId");
        // A record without an ID must give an empty local id, not a null one. QCOMPARE treats null
        // and empty strings as different, but this check states the rule for each row by itself.
        QVERIFY(!bot->localId().isNull());
        QTEST(bot->chatModel(), "chatModel");
        QTEST(bot->saved(), "saved");
        QCOMPARE(bot->canbeDeleted(), false);
        QTEST(int(bot->peopleType()->peopleType()), "peopleType");
        QTEST(int(bot->peopleType()->chatbotType()), "chatbotType");
        QTEST(bot->top(), "top");
        QTEST(int(bot->gender()->gender()), "gender");
        QTEST(int(bot->source()->source()), "source");
        QTEST(bot->add(), "add");
        QVERIFY(bot->creationTime() >= before);
        QCOMPARE(bot->modifyTime(), 0.0);
        QCOMPARE(bot->recentChatTime(), 0.0);
        // A fresh bot stores its digest in abstract, so the two agree until a digested property
        // such as the prompt is changed.
        QCOMPARE(bot->abstract(), bot->contentDigest());
        QCOMPARE(bot->language(), QStringLiteral("en"));
        // The id must parse as a UUID and be in upper case already; toUpper leaves it unchanged
        // only then.
        QVERIFY(QUuid::fromString(bot->id()).isNull() == false && bot->id() == bot->id().toUpper());
        QVERIFY(store.view()->saveData());
    }

    void categoriesOfABotAreReused()
    {
        StoreFixture store;
        // The category is not saved by the test before the bot asks for it, so the lookup has to
        // see objects that are still pending in the context.
        AIDataChatCategory::createCategories({QStringLiteral("Writing")}, store.view());
        const QJsonObject record{{"Name", "x"}, {"Category", "Writing,Research"}};
        AIDataChatPeople *bot = AIDataChatPeople::createDefaultRobots(store.view(), record);
        QCOMPARE(bot->category().size(), 2);
        // "Writing" is reused and "Research" is made, which gives two categories. A third would
        // mean that "Writing" had been inserted again.
        QCOMPARE(store.view()->fetch<AIDataChatCategory>().size(), 2);
    }

    void categoriesByNameAreBound()
    {
        StoreFixture store;
        // One name holds a single quote and one a double quote followed by SQL. Both would change
        // the statement if names were pasted into its text.
        const QStringList stored{QStringLiteral("Writing"), QStringLiteral("it's"),
                                 QStringLiteral("x\") OR 1=1 --")};
        AIDataChatCategory::createCategories(stored, store.view());
        QVERIFY(store.view()->saveData());

        const QStringList wanted{QStringLiteral("it's"), QStringLiteral("x\") OR 1=1 --"),
                                 QStringLiteral("missing")};
        const FetchRequest request = AIDataChatCategory::fetchRequestForNames(wanted);
        QCOMPARE(request.entityName, QStringLiteral("AIDataChatCategory"));
        // The request sets no order, which is why the names found are sorted before they are
        // compared.
        QVERIFY(request.sortDescriptors.isEmpty());
        QCOMPARE(request.fetchLimit, 0);
        QVariantList binds;
        // There is one placeholder for each wanted name, including the one that is not stored, and
        // the names travel in binds in the same order.
        QCOMPARE(request.predicate.toSql(binds), QStringLiteral("\"name\" IN (?,?,?)"));
        QCOMPARE(binds, (QVariantList{wanted[0], wanted[1], wanted[2]}));

        QStringList found;
        for (ManagedObject *object : store.view()->execute(request))
            found.append(static_cast<AIDataChatCategory *>(object)->name());
        found.sort();
        QCOMPARE(found, (QStringList{wanted[0], wanted[1]}));
    }

    void latinIndexedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("indexed");
        // The indexed name is transliterated to Latin letters, stripped of accents and put in
        // upper case. Digits and the hyphen pass through.
        QTest::newRow("diacritics") << QString::fromUtf8("Émile") << "EMILE";
        QTest::newRow("cyrillic") << QString::fromUtf8("Иван") << "IVAN";
        QTest::newRow("plain") << "gpt-4"
                               << "GPT-4";
    }
    void latinIndexedNames()
    {
        QFETCH(QString, name);
        QTEST(Store::latinIndexedName(name), "indexed");
    }

    void derivedValuesOfBots()
    {
        StoreFixture store;
        AIDataChatPeople *bot = makeBot(store.view(), nullptr, QStringLiteral("a"), QString());
        // A bot whose model was not set reports gpt-3.5, whereas one set to an empty string
        // reports an empty name, as the last pair below shows.
        QCOMPARE(bot->modelName(), QStringLiteral("gpt-3.5"));
        const QList<QPair<QString, QString>> models{{"GPT-3.5", "gpt-3.5"},
                                                    {"GPT-4.0", "gpt-4"},
                                                    {"gpt-4", "gpt-4"},
                                                    {"claude2", "claude2"},
                                                    {"", ""}};
        // The older spellings "GPT-3.5" and "GPT-4.0" map to current model names; the other values
        // come back as stored.
        for (const auto &[stored, expected] : models) {
            bot->setChatModel(stored);
            QCOMPARE(bot->modelName(), expected);
        }
        QCOMPARE(chatModelType(QStringLiteral("claude-instant")), ChatModelType::claude);
        QCOMPARE(chatModelType(QStringLiteral("GPT-4.0")), ChatModelType::gpt4);
        // Matching depends on case: "claude-instant" is recognised as claude, but "Claude2" with a
        // capital is not and lands on gpt3.
        QCOMPARE(chatModelType(QStringLiteral("Claude2")), ChatModelType::gpt3);

        // The local id wins when it is a usable number, as with 1003. Otherwise the id is tried:
        // "0", "-4" and "1a" are passed over in favour of 17, 17 and 5. An id of 10000 is too
        // large to count, and " 12" is refused for its space, so those two rows give no robot id
        // and the number 0.
        const QList<std::tuple<QString, QString, QString, qint64>> ids{
            {"1003", "x", "1003", 1003}, {"0", "17", "17", 17}, {"-4", "17", "17", 17},
            {"", "10000", "", 0},        {" 12", "A-B", "", 0}, {"1a", "5", "5", 5}};
        for (const auto &[localId, id, expected, number] : ids) {
            bot->setLocalId(localId);
            bot->setId(id);
            QCOMPARE(bot->systemRobotId().value_or(QString()), expected);
            QCOMPARE(bot->systemRobotNumber(), number);
        }
        // A null signature adds nothing to the digest. What remains is the name "a", the prompt
        // "b" and the avatar name "c", joined without separators into "abc".
        bot->setValue(QStringLiteral("signature"), QVariant());
        bot->setPrompt(QStringLiteral("b"));
        QCOMPARE(bot->contentDigest(), Store::md5(QStringLiteral("abc")));
        // For an avatar given by URL the digest takes the address text in place of the name, so
        // changing the picture changes the digest.
        bot->setAvatar(AvatarObj::url(QUrl(QStringLiteral("https://x.example/p.png"))));
        QCOMPARE(bot->contentDigest(), Store::md5(QStringLiteral("abhttps://x.example/p.png")));
        QCOMPARE(bot->contactType(), AIDataContact::ContactType::robot);
        // A raw value that matches no contact type gives an empty result, not a default type.
        QVERIFY(!AIDataContact::contactType(3));
    }

    void mentionedRobots_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("mentioned");
        QTest::newRow("in order") << "hi @Alice and @Bob" << QStringList{"Alice", "Bob"};
        // The result follows the first mention in the text, not the order of the members, and a
        // repeated name is listed once.
        QTest::newRow("repeated") << "@Bob @Alice @Bob" << QStringList{"Bob", "Alice"};
        // The at sign is not required; a member's bare name in the text is enough.
        QTest::newRow("no at") << "ask Bob" << QStringList{"Bob"};
        QTest::newRow("double at") << "@@Alice" << QStringList{"Alice"};
        QTest::newRow("nobody") << "@Carol" << QStringList();
        // Names are matched by exact case, so "@alice" does not reach Alice.
        QTest::newRow("case") << "@alice" << QStringList();
    }
    void mentionedRobots()
    {
        QFETCH(QString, text);
        StoreFixture store;
        auto *group = store.view()->insert<AIDataChatGroup>();
        group->addPeopleObject(makeBot(store.view(), nullptr, QStringLiteral("Alice"), QStringLiteral("a")));
        group->addPeopleObject(makeBot(store.view(), nullptr, QStringLiteral("Bob"), QStringLiteral("b")));
        QTEST(names(group->mentionedRobots(text)), "mentioned");
    }

    // The stored column tells whether the new group's id must have replaced the recorded last
    // chat. An empty record and the old id 1000 are replaced, any other id is kept, and outside
    // production even such an id is overwritten.
    void defaultGroupAndLastChat_data()
    {
        QTest::addColumn<bool>("modelBots");
        QTest::addColumn<bool>("production");
        QTest::addColumn<QString>("lastChat");
        QTest::addColumn<bool>("stored");
        QTest::newRow("bots, nothing recorded") << true << true << QString() << true;
        QTest::newRow("no bots, legacy 1000") << false << true << "1000" << true;
        QTest::newRow("recorded kept") << true << true << "SOME-ID" << false;
        QTest::newRow("test service") << true << false << "SOME-ID" << true;
    }
    void defaultGroupAndLastChat()
    {
        QFETCH(bool, modelBots);
        QFETCH(bool, production);
        QFETCH(QString, lastChat);
        QFETCH(bool, stored);
        StoreFixture store;
        store.production = production;
        // A null string means that nothing has been recorded, so the fixture's own value is left
        // as it is.
        if (!lastChat.isNull())
            store.lastChat = lastChat;
        auto *user = store.view()->insert<AIUser>();
        AIDataChatPeople *answerer = nullptr;
        if (modelBots) {
            // After the loop answerer points at the bot with local id 1005, the one the group is
            // expected to choose as its default robot.
            for (int i = 1001; i <= 1005; ++i)
                answerer = makeBot(store.view(), user, QString::number(i), QString::number(i));
            // Neither of these two may join the group: the first has a model bot's local id but is
            // marked removed, and the second has an id outside 1001 to 1005. Seven bots exist, and
            // five become members.
            makeBot(store.view(), user, QStringLiteral("gone"), QStringLiteral("1002"))->setRemoved(true);
            makeBot(store.view(), user, QStringLiteral("other"), QStringLiteral("42"));
        }
        AIDataChatGroup *group = AIDataChatGroup::createDefaultGroup(store.view(), user);
        QCOMPARE(group->people().size(), modelBots ? 5 : 0);
        QCOMPARE(group->defaultRobotId(), modelBots ? answerer->id() : QString());
        // Without model bots answerer is still null, so this also checks that an empty group has
        // no default robot.
        QCOMPARE(group->defaultRobot(), answerer);
        QCOMPARE(group->localId(), QStringLiteral("gp10000"));
        QVERIFY(group->top() && group->add() && group->saved() && !group->canbeDeleted());
        QCOMPARE(group->sessions().size(), 1);
        // The group comes with one session that is already current, so a chat can start without a
        // separate createSession call.
        QCOMPARE(group->chatSessionId(), group->sessions().first()->id());
        QCOMPARE(group->contactType(), AIDataContact::ContactType::group);
        QCOMPARE(store.lastChat.value_or(QString()) == group->id(), stored);
        QVERIFY(store.view()->saveData());
        QCOMPARE(user->chatGroups().size(), 1);
    }

    void groupDefaultRobotFallsBack()
    {
        StoreFixture store;
        auto *group = store.view()->insert<AIDataChatGroup>();
        // An id that belongs to no member must not produce a robot. The fallback then looks among
        // the members by kind: a role-play bot is passed over, and the gpt3Bot added last is
        // taken.
        group->setDefaultRobotId(QStringLiteral("not-a-member"));
        QCOMPARE(group->defaultRobot(), nullptr);
        group->addPeopleObject(makeBot(store.view(), nullptr, QStringLiteral("r"), QString(),
                                       PeopleObj::ChatbotType::rolePlayBot));
        QCOMPARE(group->defaultRobot(), nullptr);
        AIDataChatPeople *gpt3 = makeBot(store.view(), nullptr, QStringLiteral("g"), QString());
        group->addPeopleObject(gpt3);
        QCOMPARE(group->defaultRobot(), gpt3);
    }

    void addAllRobotsTakesModelBotsOnly()
    {
        StoreFixture store;
        auto *user = store.view()->insert<AIUser>();
        auto *group = AIDataChatGroup::createDefaultGroup(store.view(), user);
        makeBot(store.view(), user, QStringLiteral("role"), QStringLiteral("7"),
                PeopleObj::ChatbotType::rolePlayBot);
        QVERIFY(store.view()->saveData());
        // The only bot here is a role-play bot with local id 7, so the group must stay empty.
        group->addAllRobots(store.view());
        QVERIFY(group->people().isEmpty());
        // Unlike createDefaultGroup, addAllRobots takes a bot that is marked removed. It also
        // becomes the default robot, since it carries local id 1005.
        AIDataChatPeople *removed = makeBot(store.view(), user, QStringLiteral("r"), QStringLiteral("1005"));
        removed->setRemoved(true);
        makeBot(store.view(), user, QStringLiteral("c"), QStringLiteral("1003"),
                PeopleObj::ChatbotType::claude2Bot);
        group->addAllRobots(store.view());
        // The two bots were inserted without saving, so a context without changes shows that
        // addAllRobots saves by itself.
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(group->people().size(), 2);
        QCOMPARE(group->defaultRobotId(), removed->id());
    }

    void syncFetchRequests()
    {
        StoreFixture store;
        auto *user = store.view()->insert<AIUser>();
        auto *other = store.view()->insert<AIUser>();
        makeBot(store.view(), user, QStringLiteral("b"), QStringLiteral("2"));
        AIDataChatPeople *a = makeBot(store.view(), user, QStringLiteral("a"), QStringLiteral("1"));
        // A bot id marks this bot as synced, so the unsynced request must leave it out although
        // its local id "3" is among the values asked for.
        makeBot(store.view(), user, QStringLiteral("synced"), QStringLiteral("3"))
            ->setBotId(QStringLiteral("99"));
        // This bot shares local id "1" with bot a but belongs to another user, so it shows whether
        // the requests are limited to the given user.
        makeBot(store.view(), other, QStringLiteral("theirs"), QStringLiteral("1"));
        makeBot(store.view(), user, QStringLiteral("saved"), QStringLiteral("4"))->setSaved(true);
        QVERIFY(store.view()->saveData());

        const QStringList keys{QStringLiteral("localId"), QStringLiteral("id")};
        // A bot matches if any of the keys holds any of the values. Bot a matches twice, by local
        // id and by id, and must still appear once. The request's own sort order puts "a" before
        // "b", against the order of insertion.
        auto unsynced = AIDataChatPeople::fetchRequestUnsyncedMatching(user, keys, {"2", "1", "3", a->id()});
        QVERIFY(unsynced);
        QCOMPARE(names(store.view()->fetch<AIDataChatPeople>(unsynced->predicate, unsynced->sortDescriptors)),
                 (QStringList{"a", "b"}));
        auto matching = AIDataChatPeople::fetchRequestMatching(user, {QStringLiteral("botId")}, {"99"});
        QCOMPARE(names(store.view()->fetch<AIDataChatPeople>(matching->predicate)), QStringList{"synced"});
        // No bot has the value "7", so nothing is excluded, and the result shows that the request
        // is limited to saved bots.
        auto excluding = AIDataChatPeople::fetchRequestSavedExcluding(user, {"7"});
        QCOMPARE(names(store.view()->fetch<AIDataChatPeople>(excluding->predicate)), QStringList{"saved"});
        auto unsaved = AIDataChatPeople::fetchRequestUnsaved(user);
        // The three are a, b and the synced bot; having a bot id does not matter for this request.
        QCOMPARE(store.view()->fetch<AIDataChatPeople>(unsaved->predicate).size(), 3);

        // With no values or no user there is nothing sensible to ask for, so the functions return
        // no request instead of one that matches everything or nothing.
        QVERIFY(!AIDataChatPeople::fetchRequestUnsyncedMatching(user, keys, {}));
        QVERIFY(!AIDataChatPeople::fetchRequestMatching(nullptr, keys, {"1"}));
        QVERIFY(!AIDataChatPeople::fetchRequestUnsaved(nullptr));
        // Keys come from callers: only the entity's text attributes pass.
        for (const QString &bad :
             {QStringLiteral("localId) OR 1=1 --"), QStringLiteral("user"), QStringLiteral("saved")})
            QVERIFY(!AIDataChatPeople::fetchRequestMatching(user, {bad}, {"1"}));
    }

    void deleteSession_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("current");
        // Sessions are numbered from 0 and created at 100 + i, and the last one made is current.
        // Deleting 2 of three leaves 0 and 1, and the later one, created at 101, becomes current.
        QTest::newRow("current, others left") << 3 << 2 << "1";
        // Deleting the last remaining session makes a replacement with a generated id, so "new"
        // stands for an id that cannot be known beforehand.
        QTest::newRow("only session") << 1 << 0 << "new";
        QTest::newRow("not current") << 3 << 0 << "2";
    }
    void deleteSession()
    {
        QFETCH(int, sessions);
        QFETCH(int, deleted);
        QFETCH(QString, current);
        StoreFixture store;
        ManagedObjectContext *view = store.view();
        auto *bot = makeBot(view, view->insert<AIUser>(), QStringLiteral("bot"), QStringLiteral("9"));
        QList<AIDataChatSession *> made;
        for (int i = 0; i < sessions; ++i) {
            AIDataChatSession *session = AIDataContact::createSession(view, bot);
            session->setId(QString::number(i));
            session->setCreationTime(100 + i);
            // createSession has already made the session current under its generated id. Since the
            // id is replaced above, the bot must be pointed at the new one, or its current id
            // would match no session.
            bot->setChatSessionId(session->id());
            made.append(session);
        }
        auto *question = view->insert<AIDataChatMessage>();
        question->setSession(made.at(deleted));
        auto *answer = view->insert<AIDataChatMessage>();
        answer->setSession(made.at(deleted));
        // Both messages are in the session to be deleted and refer to each other and to the bot,
        // so the deletion has to cope with these links.
        answer->setAskMessage(question);
        answer->setRelatedRecipient(bot);
        // An answer kept in another session that points at the deleted question.
        AIDataChatSession *keeper = AIDataContact::createSession(view, nullptr);
        auto *elsewhere = view->insert<AIDataChatMessage>();
        elsewhere->setSession(keeper);
        elsewhere->setAskMessage(question);
        QVERIFY(view->saveData());

        QStringList events;
        // The sink is shared by the whole process and the callback holds a reference to the local
        // list, so the observer is removed again right after the deletion.
        const int observer = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
        made.at(deleted)->deleteSession();
        AnalyticsSink::instance().removeObserver(observer);
        QCOMPARE(events, QStringList{QStringLiteral("Chat_history_delete")});
        // deleteSession saves by itself; the caller has nothing left to write.
        QVERIFY(!view->hasChanges());
        if (current == QLatin1String("new")) {
            QCOMPARE(bot->sessions().size(), 1);
            QCOMPARE(bot->chatSessionId(), bot->sessions().first()->id());
            QVERIFY(bot->chatSessionId() != QLatin1String("0"));
        } else {
            QCOMPARE(bot->chatSessionId(), current);
            QCOMPARE(bot->sessions().size(), sessions - 1);
        }
        // Reopening makes the fetches read what was written. The question and answer went with
        // their session; the message in the other session survives, with its link to the deleted
        // question cleared.
        store.open();
        QCOMPARE(store.view()->fetch<AIDataChatMessage>().size(), 1);
        QVERIFY(store.view()->fetch<AIDataChatMessage>().first()->askMessage() == nullptr);
    }

    void newSessionsBecomeCurrentBeforeAnySave()
    {
        StoreFixture store;
        ManagedObjectContext *view = store.view();
        auto *bot = makeBot(view, view->insert<AIUser>(), QStringLiteral("bot"), QStringLiteral("9"));
        AIDataChatSession *first = AIDataContact::createSession(view, bot);
        AIDataChatSession *second = AIDataContact::createSession(view, bot);
        // The pattern accepts upper-case hex digits only, the form in which ids are stored.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY(uuid.match(first->id()).hasMatch());
        QVERIFY(first->id() != second->id());
        // Each new session takes over as current at once, without a save, while the earlier one
        // stays in the bot's list.
        QCOMPARE(bot->chatSessionId(), second->id());
        QCOMPARE(bot->sessions().size(), 2);
        QVERIFY(second->chatRecipient() == bot);
        QVERIFY(second->creationTime() > 0);
        QCOMPARE(second->modifyTime(), second->creationTime());
        QVERIFY(second->isInserted()); // nothing saved
    }

    void deletingASessionWithoutPartnerSaves()
    {
        StoreFixture store;
        AIDataChatSession *session = AIDataContact::createSession(store.view(), nullptr);
        QVERIFY(store.view()->saveData());
        // With no chat partner there is no current session to move and no replacement to make, but
        // the deletion must still be saved.
        session->deleteSession();
        QVERIFY(!store.view()->hasChanges());
        store.open();
        QVERIFY(store.view()->fetch<AIDataChatSession>().isEmpty());
    }

    void apiKeyGoesToTheKeyring()
    {
        StoreFixture store;
        auto *user = store.view()->insert<AIUser>();
        // The id has to be set before the key is stored, because it becomes part of the secret's
        // name, "chatGPTApiKey.U1".
        user->setId(QStringLiteral("U1"));
        auto *config = store.view()->insert<AIApiConfig>();
        config->setUser(user);
        bool kept = false;
        config->storeChatGPTApiKey(QStringLiteral("sk-secret"), [&kept](bool ok) { kept = ok; });
        // The result arrives through a callback, so the test waits for it before looking at the
        // secrets.
        QTRY_VERIFY(kept);
        QVERIFY(store.view()->saveData());
        QCOMPARE(store.secrets.value(QStringLiteral("chatGPTApiKey.U1")), QStringLiteral("sk-secret"));
        // Reads the table directly, past the entity's accessors, to show that no row holds the key
        // after the save.
        QSqlQuery query(store.controller->store()->connection());
        QVERIFY(
            query.exec(QStringLiteral("SELECT count(*) FROM AIApiConfig WHERE chatGPTApiKey IS NOT NULL")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ChatEntities)
#include "tst_ChatEntities.moc"
