/*
 * Runs the chats list's model against a store that ChatStoreFixture fills with bots and groups,
 * and checks what it shows and which partner ends up selected in the chats tab. Partners are saved
 * first and the model is made afterwards from the store's environment. Selections come from three
 * sides: the model's default pass, posted notifications and the row actions of
 * PeopleListCellModel. All of them are read back through the fixture's selection. The model reacts
 * to notifications just between appeared() and disappeared(), so a test that posts one has to call
 * appeared() first.
 */
#include "ChatStoreFixture.h"

#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Models/Home/ChatPeopleListModel.h"
#include "Models/Home/PeopleListCellModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Tab = TabIndex;
using Section = ChatPeopleListModel::ChatSectionType;

namespace {
// Keeps the order of the contacts, so comparing the result checks the sorting as well as the
// membership.
QStringList names(const QList<AIDataContact *> &contacts)
{
    QStringList result;
    for (const AIDataContact *contact : contacts)
        result.append(contact->name());
    return result;
}

// Asks the model for its sections on each call, so a test can call it again after a pin to see the
// new state.
QStringList sectionNames(const ChatPeopleListModel &model)
{
    QStringList result;
    for (const auto &section : model.shownSections())
        result.append(section.name);
    return result;
}

// The contact travels as a plain QObject pointer under the key "contact"; a map without that key
// selects nobody, as notificationsWhileShown() checks.
QVariant contactPayload(AIDataContact *contact)
{
    return QVariantMap{{QStringLiteral("contact"), QVariant::fromValue<QObject *>(contact)}};
}
} // namespace

// The chats list's data on a real store: order, sections, the default selection and its triggers.
class tst_ChatPeopleListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no partners at all the list still shows an empty "Recent" section, while "Pinned"
    // appears once something is pinned.
    void emptyStoreCreatesSavesAndSelectsTheDefaultGroup()
    {
        ChatStoreFixture store;
        ChatPeopleListModel model(store.environment());
        QCOMPARE(sectionNames(model), QStringList{QStringLiteral("Recent")});

        model.selectDefaultChat();
        // The flag is already set while the store holds no group, so it tells that the default
        // pass ran, not that a partner is selected.
        QVERIFY(model.setedDefault());
        QCOMPARE(store.groupCount(), 0); // made on the next turn of the view context's queue
        QTRY_COMPARE(store.groupCount(), 1);

        // The cast gives null both for an empty selection and for a bot, so the one check after it
        // covers both cases.
        auto *group = dynamic_cast<AIDataChatGroup *>(store.selection.selectedContact(Tab::chat));
        QVERIFY(group);
        // No pending changes means the new group was saved too, not just inserted into the
        // context.
        QVERIFY(!store.view()->hasChanges());
        QVERIFY(!group->chatSessionId().isEmpty());
        // The default group arrives pinned: it stands alone in the top section, and "Recent" stays
        // on show although it is empty.
        QCOMPARE(sectionNames(model), (QStringList{QStringLiteral("Pinned"), QStringLiteral("Recent")}));
        QCOMPARE(model.contactsInSection(Section::top), QList<AIDataContact *>{group});
        QVERIFY(model.contactsInSection(Section::recent).isEmpty());
    }

    // appeared() and both posts run before the event loop turns, so each finds a store without
    // groups. The group is made on a later turn, and the passes must still end with a single one.
    void twoTriggersInOneTurnMakeOneGroup()
    {
        ChatStoreFixture store;
        ChatPeopleListModel model(store.environment());
        model.appeared();
        NotificationCenter::shared().post(QStringLiteral("ChooseARobotNotificationName"));
        NotificationCenter::shared().post(QStringLiteral("LoginSuccessNotificationName"));
        QTRY_VERIFY(store.selection.selectedContact(Tab::chat));
        QCoreApplication::processEvents(); // the passes the other triggers queued
        QCOMPARE(store.groupCount(), 1);
        QCOMPARE(store.selection.selectedContact(Tab::chat), model.contacts().value(0));
    }

    // An empty string means that nothing is stored for that source. The rows go down the order of
    // preference: the tab's partner, the last chatted bot, then the first group.
    void defaultSelection_data()
    {
        QTest::addColumn<QString>("tabPartner");
        QTest::addColumn<QString>("lastChat");
        QTest::addColumn<QString>("selected");
        QTest::newRow("the chats tab's partner first") << "Writer"
                                                       << "Coder"
                                                       << "Writer";
        QTest::newRow("else the last chatted bot") << ""
                                                   << "Coder"
                                                   << "Coder";
        QTest::newRow("a stale last bot: first group") << ""
                                                       << "Gone"
                                                       << "Team A";
        QTest::newRow("nothing stored: first group") << ""
                                                     << ""
                                                     << "Team A";
    }
    void defaultSelection()
    {
        QFETCH(QString, tabPartner);
        QFETCH(QString, lastChat);
        QFETCH(QString, selected);
        ChatStoreFixture store;
        QHash<QString, AIDataContact *> byName;
        // By chat time the order is Writer 50, Coder 40, Team A 30, Team B 20. The fallback rows
        // expect Team A, so the fallback is the first group and not the first contact of the list.
        byName.insert("Writer", store.bot(QStringLiteral("Writer"), 50, 1));
        byName.insert("Coder", store.bot(QStringLiteral("Coder"), 40, 1));
        byName.insert("Team B", store.group(QStringLiteral("Team B"), 20, 1));
        byName.insert("Team A", store.group(QStringLiteral("Team A"), 30, 1));
        AIDataChatPeople *gone = store.bot(QStringLiteral("Gone"), 60, 1);
        // The bot leaves the list while its object and id stay in the store, so the stored id can
        // still be found but must not be selected. Its time of 60 would otherwise put it at the
        // top.
        gone->setAdd(false);
        byName.insert("Gone", gone);
        store.save();
        if (!tabPartner.isEmpty())
            store.selection.select(byName.value(tabPartner), Tab::chat);
        // A name in the lastChat column must be a key of byName: value() gives null for an unknown
        // one, and id() is called on the result.
        store.defaults.saveLastChatRobotID(lastChat.isEmpty() ? QString() : byName.value(lastChat)->id());

        // The list showing selects at once, with no turn of the loop: the window's first frame has it.
        ChatPeopleListModel model(store.environment());
        model.appeared();
        QCOMPARE(store.selection.selectedContact(Tab::chat), byName.value(selected));
        // Still the two groups from above: with a group at hand the default pass makes no new one.
        QCOMPARE(store.groupCount(), 2);
    }

    void sectionsFollowPinsAndOrder()
    {
        ChatStoreFixture store;
        // Made out of order, so the expected result can't come from insertion order. Chat time
        // decides first: "Oldest" has the newest partner time, 9, but its chat time of 50 keeps it
        // last.
        store.bot(QStringLiteral("Older"), 100, 1);
        store.bot(QStringLiteral("Newer"), 100, 2);
        AIDataChatPeople *first = store.bot(QStringLiteral("Latest"), 200, 0);
        store.bot(QStringLiteral("Oldest"), 50, 9);
        store.save();
        ChatPeopleListModel model(store.environment());
        // Equal chat times: the newer partner first.
        QCOMPARE(names(model.contacts()), (QStringList{QStringLiteral("Latest"), QStringLiteral("Newer"),
                                                       QStringLiteral("Older"), QStringLiteral("Oldest")}));
        QVERIFY(!model.hasPinnedChats());

        // Taken from the end of the list, so that its move to the top section can only come from
        // the pin. The pointer is kept because its place changes with each toggle.
        AIDataContact *oldest = model.contacts().last();
        PeopleListCellModel::togglePin(oldest);
        QTest::qWait(5); // a later pin time
        QCOMPARE(sectionNames(model), (QStringList{QStringLiteral("Pinned"), QStringLiteral("Recent")}));
        QCOMPARE(names(model.contactsInSection(Section::top)), QStringList{QStringLiteral("Oldest")});
        PeopleListCellModel::togglePin(first);
        // The newest pin heads the section.
        QCOMPARE(names(model.contactsInSection(Section::top)),
                 (QStringList{QStringLiteral("Latest"), QStringLiteral("Oldest")}));
        // A pinned chat leaves the recent section rather than showing in both, and the rest keep
        // their order.
        QCOMPARE(names(model.contactsInSection(Section::recent)),
                 (QStringList{QStringLiteral("Newer"), QStringLiteral("Older")}));

        // The second toggle unpins. Once both pins are gone the "Pinned" section goes with them.
        PeopleListCellModel::togglePin(first);
        PeopleListCellModel::togglePin(oldest);
        QVERIFY(!model.hasPinnedChats());
        QCOMPARE(sectionNames(model), QStringList{QStringLiteral("Recent")});
    }

    // A first run's bots have never been chatted with: they keep the built-in order whether the clock moved
    // while they were made or not.
    void builtInBotsKeepTheirOrderOnFirstRun_data()
    {
        QTest::addColumn<int>("stepMs");
        QTest::newRow("clock moves between bots") << 1;
        QTest::newRow("all in one millisecond") << 0;
    }

    void builtInBotsKeepTheirOrderOnFirstRun()
    {
        QFETCH(int, stepMs);
        ChatStoreFixture store;
        // The expected order is read from this same path further down, so the test follows the
        // resource if its bots are reordered.
        StoreEnvironment::shared().defaultUserResource = QStringLiteral(":/defaultUser.geojson");
        qint64 time = 1'700'000'000'000;
        // The step is added before the value is returned: with 1 the first reading ends in 001 and
        // the next in 002, with 0 all readings are the same.
        Clock::setSource([&time, stepMs] { return time += stepMs; });
        store.user = AIUser::createDefaultUser(store.view());
        store.save();
        // The source refers to the local variable time, so it has to be dropped before this
        // function returns.
        Clock::setSource({});
        ChatPeopleListModel model(store.environment());
        QFile resource(StoreEnvironment::shared().defaultUserResource);
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QStringList builtIn;
        for (const QJsonValue record :
             QJsonDocument::fromJson(resource.readAll())[QStringLiteral("friends")].toArray())
            builtIn.append(QString::number(record[QStringLiteral("ID")].toInteger()));
        QStringList shown;
        // The cast is unchecked and relies on the default user's recent section holding bots and
        // no groups.
        for (AIDataContact *contact : model.contactsInSection(Section::recent))
            shown.append(static_cast<AIDataChatPeople *>(contact)->localId());
        // Without a fixed count, two empty lists would compare equal and the test would prove
        // nothing.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown, builtIn);
    }

    void notificationsWhileShown()
    {
        ChatStoreFixture store;
        // Writer was chatted with later, at 20 against 10, yet the first selection below is the
        // group, since no last bot is stored.
        AIDataChatGroup *group = store.group(QStringLiteral("Team"), 10, 1);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 20, 1);
        AIDataChatPeople *fresh = store.bot(QStringLiteral("Fresh"), 5, 1);
        store.save();
        ChatPeopleListModel model(store.environment());

        // Not yet shown: nothing listens.
        NotificationCenter::shared().post(QStringLiteral("LoginSuccessNotificationName"));
        QCOMPARE(store.selection.selectedContact(Tab::chat), nullptr);

        model.appeared();
        QTRY_VERIFY(model.setedDefault()); // the first selection, as the list shows
        QCOMPARE(store.selection.selectedContact(Tab::chat), group);

        // A sign-in selects again although the default ran before.
        store.selection.setCommand(Tab::chat, ListViewSelectDispatch::DispatchCommand::none());
        // With a last bot stored, the sign-in picks Writer and not the group, so the whole order
        // of preference is gone through again.
        store.defaults.saveLastChatRobotID(bot->id());
        NotificationCenter::shared().post(QStringLiteral("LoginSuccessNotificationName"));
        QCOMPARE(store.selection.selectedContact(Tab::chat), bot);

        // Cleared first, so that a selection seen afterwards can only come from the next post.
        store.selection.setCommand(Tab::chat, ListViewSelectDispatch::DispatchCommand::none());
        NotificationCenter::shared().post(QStringLiteral("ChatWithSelectedPeopleNotificationName"),
                                          QVariantMap{{QStringLiteral("other"), 1}});
        QCOMPARE(store.selection.selectedContact(Tab::chat), nullptr);
        NotificationCenter::shared().post(QStringLiteral("ChatWithSelectedPeopleNotificationName"),
                                          contactPayload(group));
        QCOMPARE(store.selection.selectedContact(Tab::chat), group);

        // A bot created or edited: the selected bot gets a conversation again, nothing else changes.
        store.selection.select(fresh, Tab::chat);
        NotificationCenter::shared().post(QStringLiteral("AddARobotNotificationName"));
        QCOMPARE(fresh->sessions().size(), 1);
        QCOMPARE(fresh->chatSessionId(), fresh->sessions().first()->id());
        QCOMPARE(store.selection.selectedContact(Tab::chat), fresh);

        // The stored last bot would still give the default pass something to select, so an empty
        // selection after the post shows that nothing listens any more.
        model.disappeared();
        store.selection.setCommand(Tab::chat, ListViewSelectDispatch::DispatchCommand::none());
        NotificationCenter::shared().post(QStringLiteral("ChooseARobotNotificationName"));
        QCOMPARE(store.selection.selectedContact(Tab::chat), nullptr);
    }

    // The model has to be on show here: the delete itself only posts a notification, and the
    // model's answer to it selects the group.
    void deleteChatOfTheSelectedPartnerSelectsTheFirstGroup()
    {
        ChatStoreFixture store;
        AIDataChatGroup *group = store.group(QStringLiteral("Team"), 10, 1);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 20, 1);
        store.save();
        ChatPeopleListModel model(store.environment());
        model.appeared();
        // Goes through the row action and not the selection directly, because the action also
        // stores the last chatted bot, which the delete must clear.
        PeopleListCellModel::selectRow(bot, store.environment(), Tab::chat);
        QCOMPARE(store.defaults.lastChatRobotID(), bot->id());

        PeopleListCellModel::confirmDelete(bot, store.environment(), Tab::chat);
        QCOMPARE(store.defaults.lastChatRobotID(), QString());
        QCOMPARE(store.selection.selectedContact(Tab::chat), group); // through "ChooseARobotNotificationName"
        QCOMPARE(names(model.contacts()), QStringList{QStringLiteral("Team")});
        QVERIFY(!bot->add());
        QCOMPARE(bot->sessions().size(), 1); // its conversations stay
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(tst_ChatPeopleListModel)
#include "tst_ChatPeopleListModel.moc"
