/*
 * Calls the functions of PeopleListCellModel on bots and groups of a real store and compares the
 * texts, menus, stored fields, selection and usage events they leave. Subtitles and menus run from
 * tables; opening, pinning, selecting and deleting are traced step by step on one store per test.
 * selectRow and confirmDelete get the store, selection and settings through a ChatListEnvironment,
 * so a test can replace a single callback in it. Objects are saved before opening or pinning, so a
 * context without changes afterwards shows that the call saved its own work.
 */
#include "ChatStoreFixture.h"

#include "Models/Home/PeopleListCellModel.h"

#include <QTest>

using Tab = TabIndex;
using Kind = PeopleObj::ChatbotType;
using Item = PeopleListCellModel::MenuItem;

// Needed for the expected column: the optional has to pass through a QVariant to reach QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

// A chat partner's row as decided without widgets: its second line, the chat it opens, its menu, pins and
// deletions, on a real store.
class tst_PeopleListCellModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subtitle_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("sessions");
        // Held as QVariant so that a row can leave the attribute unset, which is not the same as
        // giving it an empty text.
        QTest::addColumn<QVariant>("recentText");
        QTest::addColumn<QVariant>("greeting");
        QTest::addColumn<QVariant>("signature");
        QTest::addColumn<int>("tab");
        QTest::addColumn<std::optional<QString>>("expected");
        const QVariant none;
        // No value means no second line. It differs from the " " expected in other rows, where
        // there is a line but nothing to read on it.
        const std::optional<QString> hidden;
        const int chat = int(Tab::chat), bots = int(Tab::contact);
        QTest::newRow("group, no text")
            << true << 1 << none << none << none << chat << std::optional<QString>(" ");
        QTest::newRow("group, text") << true << 1 << QVariant("Hi") << none << none << chat
                                     << std::optional<QString>("Hi");
        // The greeting is ignored from two sessions on: "Hello" is set here, yet the line is
        // blank. With no session or one, the same greeting is shown.
        QTest::newRow("two sessions, no text")
            << false << 2 << none << QVariant("Hello") << none << chat << std::optional<QString>(" ");
        QTest::newRow("two sessions, text")
            << false << 2 << QVariant("Last") << none << none << chat << std::optional<QString>("Last");
        QTest::newRow("no session: greeting")
            << false << 0 << none << QVariant("Hello") << none << chat << std::optional<QString>("Hello");
        QTest::newRow("one session: greeting")
            << false << 1 << none << QVariant("Hello") << none << chat << std::optional<QString>("Hello");
        // Recent text wins over the greeting whatever the number of sessions.
        QTest::newRow("one session, text") << false << 1 << QVariant("Last") << QVariant("Hello") << none
                                           << chat << std::optional<QString>("Last");
        QTest::newRow("no text, no greeting") << false << 0 << none << none << none << chat << hidden;
        // On this tab only the signature counts; the three sessions and the text "Last" change
        // nothing. Without a signature there is no line, even when a greeting is set.
        QTest::newRow("bots tab: signature") << false << 3 << QVariant("Last") << none << QVariant("Sig")
                                             << bots << std::optional<QString>("Sig");
        QTest::newRow("bots tab, no signature")
            << false << 0 << none << QVariant("Hello") << none << bots << hidden;
        QTest::newRow("bots tab, a group") << true << 0 << QVariant("Last") << none << none << bots << hidden;
    }
    void subtitle()
    {
        QFETCH(bool, group);
        QFETCH(int, sessions);
        QFETCH(QVariant, recentText);
        QFETCH(QVariant, greeting);
        QFETCH(QVariant, signature);
        QFETCH(int, tab);
        QFETCH(std::optional<QString>, expected);
        ChatStoreFixture store;
        // The cast gives both branches one type, since a group and a bot share only their base
        // class.
        AIDataContact *partner = group ? static_cast<AIDataContact *>(store.group(QStringLiteral("G")))
                                       : store.bot(QStringLiteral("B"));
        for (int i = 0; i < sessions; ++i)
            store.session(partner, i + 1);
        partner->setValue(QStringLiteral("recentChatText"), recentText);
        // The group rows leave both columns unset, so skipping them loses nothing.
        if (!group) {
            partner->setValue(QStringLiteral("greeting"), greeting);
            partner->setValue(QStringLiteral("signature"), signature);
        }
        store.save();
        QCOMPARE(PeopleListCellModel::subtitle(partner, Tab(tab)), expected);
    }

    void openChat()
    {
        ChatStoreFixture store;
        // A bot without conversations gets a first one, saved and current.
        AIDataChatPeople *fresh = store.bot(QStringLiteral("Fresh"));
        store.save();
        PeopleListCellModel::openChat(fresh, store.view(), &store.selection, Tab::contact);
        QCOMPARE(fresh->sessions().size(), 1);
        QCOMPARE(fresh->chatSessionId(), fresh->sessions().first()->id());
        // Nothing is pending, so the new conversation and the bot's current id were saved by
        // openChat itself.
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(store.selection.selectedContact(Tab::contact), fresh);

        // A bot with conversations but no current one (or one naming none of them) gets one of its own,
        // without a new one; a current one stays.
        AIDataChatPeople *kept = store.bot(QStringLiteral("Kept"));
        AIDataChatSession *older = store.session(kept, 1);
        store.session(kept, 2);
        // The current conversation is deliberately the older of the two, so a version that always
        // jumps to the newest would fail here.
        kept->setChatSessionId(older->id());
        AIDataChatPeople *unset = store.bot(QStringLiteral("Unset"));
        store.session(unset, 1);
        AIDataChatSession *newest = store.session(unset, 2);
        AIDataChatPeople *stale = store.bot(QStringLiteral("Stale"));
        AIDataChatSession *only = store.session(stale, 1);
        // This id matches none of the bot's sessions, so it has to be treated like a missing one
        // and replaced by the session that exists.
        stale->setChatSessionId(QStringLiteral("deleted-elsewhere"));
        store.save();
        for (AIDataChatPeople *bot : {kept, unset, stale})
            PeopleListCellModel::openChat(bot, store.view(), &store.selection, Tab::chat);
        QCOMPARE(kept->chatSessionId(), older->id());
        QCOMPARE(unset->chatSessionId(), newest->id());
        QCOMPARE(stale->chatSessionId(), only->id());
        // Two, two and one as set up above: opening added no conversation to a bot that had some.
        QCOMPARE(kept->sessions().size() + unset->sessions().size() + stale->sessions().size(), 5);

        // A group is only selected.
        AIDataChatGroup *group = store.group(QStringLiteral("Team"));
        store.save();
        PeopleListCellModel::openChat(group, store.view(), &store.selection, Tab::chat);
        QVERIFY(group->sessions().isEmpty());
        // Read by key to see the stored value itself: a group must not get a current conversation
        // as a side effect.
        QVERIFY(group->value(QStringLiteral("chatSessionId")).isNull());
        QCOMPARE(store.selection.selectedContact(Tab::chat), group);
    }

    void menu_data()
    {
        QTest::addColumn<int>("kind"); // -1: a group chat
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("items");
        const int chat = int(Tab::chat), bots = int(Tab::contact);
        QTest::newRow("group") << -1 << false << chat << QStringList{"bookmark-plus Pin chat"};
        QTest::newRow("pinned group") << -1 << true << chat << QStringList{"bookmark-minus Unpin chat"};
        // Bots of this kind can be pinned and viewed but not deleted; only the persona bot below
        // also gets the trash entry.
        QTest::newRow("model bot") << int(Kind::gpt4Bot) << false << chat
                                   << QStringList{"bookmark-plus Pin chat", "profile_avatar View bot info"};
        QTest::newRow("persona bot")
            << int(Kind::rolePlayBot) << false << chat
            << QStringList{"bookmark-plus Pin chat", "profile_avatar View bot info", "trash-2 Delete chat"};
        QTest::newRow("model bot, bots tab") << int(Kind::gpt3Bot) << false << bots << QStringList{};
        // Pinned on purpose: this tab offers neither pin nor unpin, and its deletion entry says
        // "bot" where the chats tab says "chat".
        QTest::newRow("persona bot, bots tab")
            << int(Kind::rolePlayBot) << true << bots << QStringList{"trash-2 Delete bot"};
        QTest::newRow("group, bots tab") << -1 << false << bots << QStringList{};
    }
    void menu()
    {
        QFETCH(int, kind);
        QFETCH(bool, pinned);
        QFETCH(int, tab);
        QFETCH(QStringList, items);
        ChatStoreFixture store;
        // A negative kind is no bot type and is never cast to one; it selects the group branch.
        AIDataContact *partner = kind < 0 ? static_cast<AIDataContact *>(store.group(QStringLiteral("G")))
                                          : store.bot(QStringLiteral("B"), 0, 0, Kind(kind));
        partner->setTop(pinned);
        QStringList shown;
        // Icon and text are joined into one string, so a single list comparison checks both, and
        // their order.
        for (const auto &entry : PeopleListCellModel::menu(partner, Tab(tab)))
            shown.append(entry.icon + QLatin1Char(' ') + entry.text);
        QCOMPARE(shown, items);
    }

    void pinAndUnpinEvents()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("B"), 5, 1);
        store.save();
        // Taken before the toggle, so the check below proves that pinning moved the bot's recent
        // time up to the present.
        const double before = Store::now();
        PeopleListCellModel::togglePin(bot);
        QVERIFY(bot->top());
        QVERIFY(bot->recentChatTime() >= before);
        PeopleListCellModel::togglePin(bot);
        QVERIFY(!bot->top());
        QVERIFY(!store.view()->hasChanges());
        const QString pin = QStringLiteral("Chat_session_pin {ID: ") + bot->id() + QLatin1Char('}');
        // Two toggles leave three events, and the pin event is there twice, so counting it does
        // not tell how often something was pinned.
        QCOMPARE(store.events, (QStringList{pin, QStringLiteral("groupchat_unpin_clicked"), pin}));
    }

    void selectRow()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("B"));
        store.save();
        QList<AIDataContact *> sent;
        store.status.currentRobotChanged.subscribe(&store.status,
                                                   [&sent](AIDataContact *c) { sent.append(c); });

        // On this tab the bot is selected and announced, but not remembered as the last chat
        // robot; only the call for the chats tab stores its id.
        PeopleListCellModel::selectRow(bot, store.environment(), Tab::contact);
        QCOMPARE(store.defaults.lastChatRobotID(), std::nullopt);
        PeopleListCellModel::selectRow(bot, store.environment(), Tab::chat);
        QCOMPARE(store.defaults.lastChatRobotID(), bot->id());
        QCOMPARE(store.events, (QStringList{QStringLiteral("Contacts_select {ID: %1}").arg(bot->id()),
                                            QStringLiteral("Chat_select {ID: %1}").arg(bot->id())}));
        // Both calls send the bot, the second one too although it is the same contact.
        QCOMPARE(sent, (QList<AIDataContact *>{bot, bot}));
        QVERIFY(PeopleListCellModel::isFocus(bot, &store.selection, Tab::chat));
        // Two selections, one conversation: the first call creates it and the second finds it.
        QCOMPARE(bot->sessions().size(), 1);
    }

    void deleteBot()
    {
        ChatStoreFixture store;
        QStringList requests;
        ChatListEnvironment environment = store.environment();
        // Replaces the request to the service with a note of the id and name, so the test can
        // count what would have been asked.
        environment.deleteRobot = [&requests](const QString &botId, AIDataChatPeople *bot) {
            requests.append(botId + QLatin1Char(' ') + bot->name());
        };
        // Known to the service: hidden at once, its deletion asked for.
        AIDataChatPeople *known = store.bot(QStringLiteral("Known"));
        known->setSaved(true);
        known->setBotId(QStringLiteral("42"));
        // Marked as saved but given no service id, so it goes the way of a local bot and not that
        // of the known one.
        AIDataChatPeople *unnumbered = store.bot(QStringLiteral("Unnumbered"));
        unnumbered->setSaved(true);
        // Never sent: deleted at once, no request; the bots tab loses it, but not another unsent bot.
        AIDataChatPeople *local = store.bot(QStringLiteral("Local"));
        AIDataChatPeople *other = store.bot(QStringLiteral("Other"));
        store.save();
        // Taken while the object is alive; after the deletion the lookup goes by id, so the old
        // pointer is not touched.
        const ObjectId unnumberedId = unnumbered->objectID();
        for (AIDataChatPeople *bot : {known, unnumbered})
            PeopleListCellModel::confirmDelete(bot, environment, Tab::contact);
        // A saved bot without a service id names nothing there: it goes at once, never sent as "0".
        QVERIFY(known->removed());
        // The two saved bots end differently: the known one is still an object with its removed
        // flag set, this one is gone from the store.
        QCOMPARE(store.view()->existingObject(unnumberedId), nullptr);
        QCOMPARE(requests, (QStringList{QStringLiteral("42 Known")}));

        // Another bot is selected while the local one is deleted, so the selection has to survive.
        store.selection.select(other, Tab::contact);
        const ObjectId localId = local->objectID();
        PeopleListCellModel::confirmDelete(local, environment, Tab::contact);
        QCOMPARE(store.view()->existingObject(localId), nullptr);
        QCOMPARE(store.selection.selectedContact(Tab::contact), other);
        // Still the single request for the known bot; deleting the local one added none.
        QCOMPARE(requests.size(), 1);
        store.selection.select(other, Tab::contact);
        // Now the selected bot itself is deleted, and the tab is left without a selection.
        PeopleListCellModel::confirmDelete(other, environment, Tab::contact);
        QCOMPARE(store.selection.selectedContact(Tab::contact), nullptr);
        // The first event belongs to the first deletion, and carries the local id as well as the
        // service's.
        QCOMPARE(store.events.first(),
                 QStringLiteral("Contacts_delete_clicked {ID: %1, botId: 42}").arg(known->id()));
    }
};

QTEST_MAIN(tst_PeopleListCellModel)
#include "tst_PeopleListCellModel.moc"
