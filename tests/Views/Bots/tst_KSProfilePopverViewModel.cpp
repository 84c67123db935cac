/*
 * Hands records from a ChatStoreFixture to the model's static functions and compares the plain
 * values they return, so no card, service or scheduler takes part. Each data row builds a new
 * store, and the expected results stand in the _data function beside the test. The colour and name
 * functions need only the record, while findFriend() also reads the user's contacts.
 */
#include "ChatStoreFixture.h"
#include "Models/Bots/KSProfilePopverViewModel.h"

#include <QTest>

using Kind = PeopleObj::ChatbotType;
using Model = KSProfilePopverViewModel;

// The profile card's decisions that need no widget: which of the user's bots is the shown one, the header's
// colours and the name as shown.
class tst_KSProfilePopverViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The shown bot against the user's contacts: by service id, by a built-in bot's number against the
    // local number, by record id; a group chat never matches, and an empty service id matches nothing.
    void findFriend_data()
    {
        QTest::addColumn<QString>("shownBotId");
        QTest::addColumn<QString>("shownLocalId");
        QTest::addColumn<bool>("shownIsContact");
        QTest::addColumn<QString>("expected"); // the contact found, by name; "" for none
        QTest::newRow("by service id") << "77" << "" << false << "Friend";
        QTest::newRow("by built-in number") << "" << "1002" << false << "Friend";
        // Found by its record id alone: it has no service id and no number, but is one of the
        // contacts.
        QTest::newRow("the shown record itself") << "" << "" << true << "Shown";
        QTest::newRow("empty ids match nothing") << "" << "" << false << "";
        // Both ids are set and each just misses Friend's 77 and 1002, so neither rule may match.
        QTest::newRow("other ids") << "78" << "1003" << false << "";
    }
    void findFriend()
    {
        QFETCH(QString, shownBotId);
        QFETCH(QString, shownLocalId);
        QFETCH(bool, shownIsContact);
        QFETCH(QString, expected);
        ChatStoreFixture store;
        // A group chat whose fields would match stands first: it is skipped.
        AIDataChatGroup *group = store.group(QStringLiteral("Group"));
        group->setId(QStringLiteral("gp"));
        AIDataChatPeople *friendBot = store.bot(QStringLiteral("Friend"));
        friendBot->setBotId(QStringLiteral("77"));
        friendBot->setLocalId(QStringLiteral("1002"));
        // A contact given neither a service id nor a number here. If two empty ids counted as
        // equal, the row with empty ids would find this bot instead of none.
        AIDataChatPeople *untyped = store.bot(QStringLiteral("Blank"));
        Q_UNUSED(untyped);
        store.save();

        auto *shown = store.view()->insert<AIDataChatPeople>();
        shown->setId(QStringLiteral("shown-id"));
        shown->setName(QStringLiteral("Shown"));
        // An empty column leaves the attribute unset, so the record looks like one that never had
        // this id.
        if (!shownBotId.isEmpty())
            shown->setBotId(shownBotId);
        if (!shownLocalId.isEmpty())
            shown->setLocalId(shownLocalId);
        if (shownIsContact)
            store.user->addContactsObject(shown);

        // May return null, which the comparison below turns into an empty name; QString treats
        // null and "" as equal, so it matches the rows that expect no contact.
        AIDataChatPeople *found = Model::findFriend(store.user, shown);
        QCOMPARE(found ? found->name() : QString(), expected);
    }

    void colours_data()
    {
        QTest::addColumn<int>("kind"); // -1: a record that is gone
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("name");
        QTest::newRow("gpt4") << int(Kind::gpt4Bot) << "mac-bot-bg-gpt4" << "mac-text-userchat";
        QTest::newRow("bard") << int(Kind::bardBot) << "mac-bot-bg-bard" << "mac-text-userchat";
        QTest::newRow("claude2") << int(Kind::claude2Bot) << "mac-bot-bg-claude2" << "mac-text-userchat";
        // The only kind with a name colour of its own; the other rows share one, whatever their
        // band.
        QTest::newRow("claude instant")
            << int(Kind::claudeInstant) << "mac-bot-bg-claudeInstant" << "mac-global-text-header";
        QTest::newRow("persona") << int(Kind::rolePlayBot) << "mac-profile-top-bg" << "mac-text-userchat";
        QTest::newRow("chat ai") << int(Kind::chatAIBot) << "mac-profile-top-bg" << "mac-text-userchat";
        QTest::newRow("gpt3") << int(Kind::gpt3Bot) << "mac-profile-top-bg" << "mac-text-userchat";
        QTest::newRow("gone") << -1 << "mac-profile-top-bg" << "mac-text-userchat";
    }
    void colours()
    {
        QFETCH(int, kind);
        QFETCH(QString, band);
        QFETCH(QString, name);
        ChatStoreFixture store;
        // The record that will be gone starts as claudeInstant, whose band and name colour both
        // differ from the defaults. If its type were still read after the deletion, both checks
        // would fail.
        AIDataChatPeople *bot = store.bot(QStringLiteral("B"), 0, 0, kind < 0 ? Kind::claudeInstant : Kind(kind));
        if (kind < 0) {
            // Saved first, so the deletion concerns a stored record and not one that was merely
            // inserted.
            store.save();
            store.view()->deleteObject(bot);
        }
        QCOMPARE(Model::backgroundColorName(bot), band);
        QCOMPARE(Model::nameColorName(bot), name);
    }

    void names_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("size");
        QTest::newRow("the service's own bot") << "VeltorGPT" << "Chat AI" << 24;
        // The replacement needs the whole name to be equal; a name that only begins with it is
        // shown as stored.
        QTest::newRow("only exactly that name") << "VeltorGPT 2" << "VeltorGPT 2" << 24;
        // One size smaller in effect: 22 instead of 24 when the name has an ideograph, while kana
        // and Latin names keep 24.
        QTest::newRow("CJK ideograph") << "翻译助手" << "翻译助手" << 22;
        QTest::newRow("kana is no ideograph") << "かな" << "かな" << 24;
        QTest::newRow("latin") << "Chef" << "Chef" << 24;
    }
    void names()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, size);
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(stored);
        QCOMPARE(Model::displayName(bot), shown);
        QCOMPARE(Model::nameFontSize(bot), size);
    }
};

// A QCoreApplication is enough here because no widget is created.
QTEST_GUILESS_MAIN(tst_KSProfilePopverViewModel)
#include "tst_KSProfilePopverViewModel.moc"
