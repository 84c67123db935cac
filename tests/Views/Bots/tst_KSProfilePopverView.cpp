/*
 * Opens the card as a real widget, presses its buttons and compares the result in the widget, the
 * store, the clipboard, the posted notifications and the event log. One fake service process and
 * one manual scheduler serve all the cases, while each test builds its own store, which card()
 * wires into the view. The card's own delays pass only when a test calls advance() on that
 * scheduler; replies of the service come through the event loop and are awaited with the QTRY
 * macros. A scenario must be added after init(), which resets the fake, and before the click that
 * sends the request.
 */
#include "../../Service/ServiceTestSupport.h"
#include "ChatStoreFixture.h"
#include "ManualScheduler.h"
#include "ScreenshotLooks.h"
#include "Foundation/NotificationCenter.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Kind = PeopleObj::ChatbotType;
using Host = KSProfilePopverViewModel::Host;

// The bot profile card on screen (offscreen platform): what it shows for model and persona bots, friends
// and directory bots, "Chat Now", the copy toast, and "Add Bot" against the fake service.
class tst_KSProfilePopverView : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;
    // The cards get a plain pointer to it. It is a member because it must outlive the views, which
    // are locals of the test functions.
    ManualScheduler m_scheduler;

    // The environment keeps pointers into the store, so a caller declares the store before the
    // view and the view is destroyed first. The host is moved in, and a test that wants to change
    // it does so before this call.
    std::unique_ptr<KSProfilePopverView> card(ChatStoreFixture &store, AIDataChatPeople *bot, Host host)
    {
        KSProfilePopverViewModel::Environment environment;
        environment.selectDispatch = &store.selection;
        environment.defaults = &store.defaults;
        environment.scheduler = &m_scheduler;
        auto view = std::make_unique<KSProfilePopverView>(bot, store.user, std::move(host), environment);
        // Qt reports a child as visible only when its window is shown too, so the isVisible()
        // checks depend on this.
        view->show();
        return view;
    }

    // The host of a closable card. The cases that add a directory bot pass needDelete as true: the
    // record they show is a temporary one that has to go unless the bot is added.
    static Host sheetHost(bool needDelete = false)
    {
        Host host;
        host.showInTab = TabIndex::chat;
        host.closable = true;
        host.needDelete = needDelete;
        // No case presses the edit button, so the body may stay empty. What counts is that the
        // function is set, as sections() shows by replacing it with nullptr.
        host.editProfile = [](AIDataChatPeople *) {};
        return host;
    }

    // The reply's data for a successful add. Ids are numbers here but strings in the records, so
    // bot_id 4001 is looked up later as "4001". The creator is a parameter because
    // addStoresTheBot() reads it back from the stored bot.
    static QJsonObject directoryRecord(qint64 botId, qint64 creator)
    {
        return {{"bot_id", botId},      {"local_id", 0},  {"creator", creator},  {"name", "Chef"},
                {"prompt", "Cook."},    {"gender", 0},    {"category", "life"}, {"avatar", ""},
                {"signature", "Cooks"}, {"bot_type", 1},  {"first_command", ""}, {"greeting", ""},
                {"update_time", 1234},  {"create_time", 1}};
    }

    // A directory bot as discovery shows it: a record in a context of its own that is never saved.
    static AIDataChatPeople *directoryBot(ManagedObjectContext &scratch, const QString &botId)
    {
        auto *bot = scratch.insert<AIDataChatPeople>();
        // The record id, directory-4001 for bot 4001, is kept apart from the service id, so a
        // lookup that mixed up the two would find nothing.
        bot->setId(QStringLiteral("directory-%1").arg(botId));
        bot->setName(QStringLiteral("Chef"));
        bot->setBotId(botId);
        bot->setPrompt(QStringLiteral("Cook."));
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, Kind::rolePlayBot));
        return bot;
    }

    // Fetches by service id in a new context instead of store.view(), so the count does not rest
    // on the objects that the card and the test already hold in memory.
    static int storedBots(ChatStoreFixture &store, const QString &botId)
    {
        const auto context = store.controller.newBackgroundContext();
        return int(context->fetch<AIDataChatPeople>(Predicate::eq(QStringLiteral("botId"), botId)).size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        // A failure here makes QtTest skip the test functions, so none of them runs against a
        // service that is not there.
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // QtTest calls this before each test function and again before each data row, so a scenario
    // left by one row cannot answer the request of the next.
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    // Prompt section and edit button: only persona bots show the prompt; only the user's own persona bot,
    // on a host that can edit, shows the edit button; the main button follows friendship.
    void sections_data()
    {
        // The kind travels as an int and is cast back with Kind(kind) in sections().
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isFriend");
        QTest::addColumn<bool>("hostEdits");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("button");
        QTest::newRow("model bot") << int(Kind::gpt4Bot) << false << true << false << false << "Add Bot";
        QTest::newRow("model bot, friend") << int(Kind::gpt4Bot) << true << true << false << false << "Chat Now";
        // The only row with an edit button: a persona bot, a friend, and a host with an editor.
        // Three other rows each take away just one of these conditions and expect the button to be
        // gone.
        QTest::newRow("persona, friend") << int(Kind::rolePlayBot) << true << true << true << true << "Chat Now";
        QTest::newRow("persona, friend, no editor")
            << int(Kind::rolePlayBot) << true << false << true << false << "Chat Now";
        QTest::newRow("persona, not a friend")
            << int(Kind::rolePlayBot) << false << true << true << false << "Add Bot";
    }
    void sections()
    {
        QFETCH(int, kind);
        QFETCH(bool, isFriend);
        QFETCH(bool, hostEdits);
        QFETCH(bool, prompt);
        QFETCH(bool, edit);
        QFETCH(QString, button);
        ChatStoreFixture store;
        // A friend comes from the fixture, which makes the bot one of the user's contacts. The
        // other record is only inserted into the same context and belongs to no user, so the card
        // has to offer "Add Bot".
        AIDataChatPeople *bot = isFriend ? store.bot(QStringLiteral("Bot"), 0, 0, Kind(kind))
                                         : store.view()->insert<AIDataChatPeople>();
        // Name and type are set on both paths because a freshly inserted record has neither.
        bot->setName(QStringLiteral("Bot"));
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, Kind(kind)));
        store.save();
        Host host = sheetHost();
        if (!hostEdits)
            host.editProfile = nullptr;
        auto view = card(store, bot, std::move(host));
        QCOMPARE(view->promptSection()->isVisible(), prompt);
        QCOMPARE(view->editButton()->isVisible(), edit);
        QCOMPARE(view->mainText()->text(), button);
        // No signature: a space in its place.
        QVERIFY(!view->signatureLabel()->isVisible());
        // Neither path sets a signature, so the space is expected in each row, whatever the kind
        // of bot.
        QVERIFY(view->signatureSpace()->isVisible());
    }

    // "Chat Now" on a built-in bot shown by another record: the user's own copy (found by its local number)
    // is added to the chats, saved and selected, and the three notifications go out in order.
    void chatNowOpensTheUsersCopy()
    {
        ChatStoreFixture store;
        AIDataChatPeople *own = store.bot(QStringLiteral("Claude 2"), 0, 0, Kind::claude2Bot);
        // This number is all that the own record and the shown one have in common. Their record
        // ids differ and no service id is set, so only the local number can lead from one to the
        // other.
        own->setLocalId(QStringLiteral("1003"));
        // Starts outside the chats, so add() being true at the end can only come from the click.
        own->setAdd(false);
        store.save();
        // A second context on the same store that is never saved. The shown record is therefore a
        // different object from the user's copy, and selecting it by mistake would fail the
        // comparison with own.
        ManagedObjectContext scratch(store.controller.store(), ManagedObjectContext::Kind::View);
        auto *shown = scratch.insert<AIDataChatPeople>();
        shown->setId(QStringLiteral("shown"));
        shown->setLocalId(QStringLiteral("1003"));
        shown->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, Kind::claude2Bot));

        QStringList posted;
        // Notes each notification as its name, followed by the tab's number if the payload is a
        // tab: "mainChangeItem:0" for a TabIndex of value 0. The isValid() test matters because an
        // empty variant would also read as 0.
        auto connection = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                                  [&posted](const QString &name, const QVariant &payload) {
                                      posted.append(payload.canConvert<TabIndex>() && payload.isValid()
                                                        ? name + QLatin1Char(':') +
                                                              QString::number(int(payload.value<TabIndex>()))
                                                        : name);
                                  });
        auto view = card(store, shown, sheetHost());
        QSignalSpy closed(view.get(), &KSProfilePopverView::showViewChanged);
        QCOMPARE(view->mainText()->text(), QStringLiteral("Chat Now"));
        view->mainButton()->click();
        // Disconnected before the checks that follow, because a failing check returns at once
        // while the lambda still refers to the local list and the notification center is shared by
        // the whole program.
        disconnect(connection);

        QVERIFY(own->add());
        // No pending changes means that the new add flag has been saved and not just set in
        // memory.
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(store.selection.selectedContact(TabIndex::chat), own);
        QCOMPARE(store.defaults.lastChatRobotID(), own->id());
        QCOMPARE(posted, (QStringList{"SwitchToChatViewName", "mainChangeItem:0", "AddARobotNotificationName"}));
        QCOMPARE(closed.count(), 1);
        // The signal's argument is the new visibility, so false asks the host to close the card.
        QCOMPARE(closed.first().first().toBool(), false);
    }

    // Two presses within a second copy twice; the toast keeps the first press's schedule. No prompt copies "".
    void copyPrompt()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        bot->setPrompt(QStringLiteral("Write well."));
        store.save();
        auto view = card(store, bot, sheetHost());
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard is emptied and the event loop run before the spy exists, so a late change
        // signal from clear() is not counted as a copy.
        clipboard->clear();
        QCoreApplication::processEvents();
        QSignalSpy copies(clipboard, &QClipboard::dataChanged);
        view->copyButton()->click();
        QVERIFY(view->toast()->isVisible());
        // The second press comes 600 ms after the first. Another 400 ms later, 1000 ms after the
        // first press but only 400 ms after the second, the toast has to be gone.
        m_scheduler.advance(600);
        view->copyButton()->click();
        QCOMPARE(copies.count(), 2);
        QCOMPARE(clipboard->text(), QStringLiteral("Write well."));
        m_scheduler.advance(400);
        QVERIFY(!view->toast()->isVisible());

        // An invalid QVariant leaves the prompt without any value. The clipboard still holds
        // "Write well." at this point, so an empty text afterwards proves that the press replaced
        // it.
        bot->setValue(QStringLiteral("prompt"), QVariant());
        view->copyButton()->click();
        QCOMPARE(clipboard->text(), QString());
    }

    // Embedded in the bots tab's pane: no close button but its 35-point space; Escape closes nothing.
    void paneHasNoCloseButton()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        store.save();
        // A default Host is not closable and has no editor, in contrast to sheetHost().
        auto view = card(store, bot, Host{});
        QCOMPARE(view->closeButton(), nullptr);
        QCOMPARE(view->closeSpace()->height(), 35);
        QSignalSpy closed(view.get(), &KSProfilePopverView::showViewChanged);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // The bot is a friend, so this press is "Chat Now". It still does its work in a pane but
        // must not ask the host to close anything.
        view->mainButton()->click();
        QCOMPARE(closed.count(), 0);
    }

    // Add: the service's record stores the bot as the user's (ids, creator, saved), the button reads "Chat
    // Now" and nothing is left of the directory's record.
    void addStoresTheBot()
    {
        ChatStoreFixture store;
        // Creator 9 differs from the creator 0 used in closedDuringAdd(), so reading 9 back shows
        // that the value came from the reply and is no default.
        m_fake.addScenario({{"path", "/v1/bots/add"}, {"code", 0}, {"data", directoryRecord(4001, 9)}});
        ManagedObjectContext scratch(store.controller.store(), ManagedObjectContext::Kind::View);
        auto view = card(store, directoryBot(scratch, QStringLiteral("4001")), sheetHost(true));
        QCOMPARE(view->mainText()->text(), QStringLiteral("Add Bot"));
        view->mainButton()->click();
        // Checked straight after the click: the event loop has not run since, so the reply cannot
        // have been handled and the card must still be busy.
        QVERIFY(view->model()->isProcess());
        QVERIFY(view->loadingView()->isVisible());
        QTRY_COMPARE(view->mainText()->text(), QStringLiteral("Chat Now"));
        QVERIFY(store.events.contains("DiscoverBots_robot_added {ID: 0, botId: 4001}"));
        QCOMPARE(storedBots(store, QStringLiteral("4001")), 1);
        // After the add the model points to another record, one in the store's view context. The
        // directory's record in scratch is no longer what the card shows.
        AIDataChatPeople *stored = view->model()->people();
        QCOMPARE(stored->managedObjectContext(), store.view());
        QCOMPARE(stored->creatorNum(), 9);
        QVERIFY(stored->saved());
        QCOMPARE(stored->user(), store.user);
        QVERIFY(store.user->contacts().contains(stored));
        // The host asked for deletion on closing, which was meant for the temporary record. A
        // successful add has to withdraw it, or closing the card would remove the bot just stored.
        QVERIFY(!view->model()->needDelete());
        // Leaving the card now keeps the stored bot.
        view->closeButton()->click();
        // Runs the full deletion delay, so a deletion scheduled by closing would have happened
        // before the rows are counted.
        m_scheduler.advance(KSProfilePopverViewModel::deleteDelayMs);
        QCOMPARE(storedBots(store, QStringLiteral("4001")), 1);
    }

    // A refusal (any code but 0) or a failed request shows the error and stores nothing.
    void addFailure_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        // The two rows fail at different levels: here the request succeeds and the body carries a
        // refusing code, while the next one fails as an HTTP request and its body is not JSON.
        QTest::newRow("code 3") << QJsonObject{{"path", "/v1/bots/add"}, {"code", 3}, {"msg", "no"}};
        QTest::newRow("HTTP 500") << QJsonObject{{"path", "/v1/bots/add"}, {"status", 500}, {"body", "down"}};
    }
    void addFailure()
    {
        QFETCH(QJsonObject, scenario);
        ChatStoreFixture store;
        m_fake.addScenario(scenario);
        ManagedObjectContext scratch(store.controller.store(), ManagedObjectContext::Kind::View);
        auto view = card(store, directoryBot(scratch, QStringLiteral("4002")), sheetHost(true));
        view->mainButton()->click();
        QTRY_VERIFY(view->errorView()->isVisible());
        QCOMPARE(view->errorView()->message(), QStringLiteral("Add failed, please try again."));
        // The button goes back to its first state, so the user can try again from the same card.
        QCOMPARE(view->mainText()->text(), QStringLiteral("Add Bot"));
        QVERIFY(!view->model()->isProcess());
        // indexOf() gives -1 when no logged event matches, so 0 or more means that the failure was
        // logged.
        QVERIFY(store.events.indexOf(QRegularExpression("Network_sync_error .*from: robot candidate.*")) >= 0);
        QCOMPARE(storedBots(store, QStringLiteral("4002")), 0);
        view->errorView()->closeButton()->click();
        QVERIFY(!view->errorView()->isVisible());
    }

    // The card goes while a slow add runs: a success still stores the bot, a failure leaves no row.
    void closedDuringAdd_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        // Rows is the number of stored bots expected once the reply has been handled: one for code
        // 0, none for the refusing code 5.
        QTest::newRow("success") << 0 << 1;
        QTest::newRow("failure") << 5 << 0;
    }
    void closedDuringAdd()
    {
        QFETCH(int, code);
        QFETCH(int, rows);
        ChatStoreFixture store;
        // The delay of 300 ms keeps the request open while the card is closed and destroyed below.
        QJsonObject scenario{{"path", "/v1/bots/add"}, {"code", code}, {"delay_ms", 300}};
        if (code == 0)
            scenario.insert("data", directoryRecord(4003, 0));
        m_fake.addScenario(scenario);
        ManagedObjectContext scratch(store.controller.store(), ManagedObjectContext::Kind::View);
        QPointer<AIDataChatPeople> shown = directoryBot(scratch, QStringLiteral("4003"));
        auto view = card(store, shown, sheetHost(true));
        view->mainButton()->click();
        view->closeButton()->click();
        // Destroys the view and not just hides it, so whatever finishes the add must do so without
        // the card.
        view.reset();
        // Success can be awaited by the row itself. For a failure, zero rows is already true
        // before the reply, so the test first waits for the logged error and counts only then.
        if (rows) {
            QTRY_COMPARE(storedBots(store, QStringLiteral("4003")), rows);
        } else {
            QTRY_VERIFY(store.events.indexOf(QRegularExpression("Network_sync_error .*")) >= 0);
            QCOMPARE(storedBots(store, QStringLiteral("4003")), 0);
            // The temporary record is marked as deleted in its own context too, although the card
            // that was to remove it no longer exists.
            QVERIFY(shown->isDeleted());
        }
    }

    void screenshots()
    {
        // The body runs once for each look with a new store, so the bots of one look do not appear
        // in the next.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            ChatStoreFixture store;
            AIDataChatPeople *bot = store.bot(QStringLiteral("Cover letter writer"));
            bot->setSignature(QStringLiteral("Tell me about the job and I will draft a letter that fits it."));
            bot->setPrompt(QStringLiteral("You are an experienced recruiter. Ask for the job advert and the "
                                          "applicant's experience, then write a short, warm cover letter."));
            bot->setAvatar(AvatarObj::name(QStringLiteral("logo_gpt4")));
            store.save();
            auto view = card(store, bot, sheetHost());
            // Pressed only to have the toast in the picture.
            view->copyButton()->click();
            QVERIFY(view->grab().save(dir.filePath(QStringLiteral("bot-profile-%1.png").arg(look))));
            // Lets the toast's time run out, so nothing of it is left on the shared scheduler for
            // the next look.
            m_scheduler.advance(KSProfilePopverViewModel::toastMs);

            AIDataChatPeople *model = store.bot(QStringLiteral("GPT-4"), 0, 0, Kind::gpt4Bot);
            model->setSignature(QStringLiteral("The most capable model for complex questions."));
            model->setAvatar(AvatarObj::name(QStringLiteral("logo_gpt4")));
            store.save();
            // The same card as the pane shows it: with a default host and a model bot it has no
            // close button and no prompt section.
            auto pane = card(store, model, Host{});
            pane->setFixedHeight(540);
            QVERIFY(pane->grab().save(dir.filePath(QStringLiteral("bot-profile-pane-%1.png").arg(look))));
        });
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_KSProfilePopverView)
#include "tst_KSProfilePopverView.moc"
