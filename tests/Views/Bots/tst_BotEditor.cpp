/*
 * Runs the bot editor's saves and avatar uploads as real requests against one fake service
 * process, which all the tests here share, while each test builds a store of its own. A test fills
 * the view model, starts the action and lets the event loop run until the editor asks to close, an
 * error shows or the upload ends. It then compares what the fake received with what the record
 * holds. Some tests also read the stored file through a second context, since the first could
 * still be showing unsaved values. The fake must be running before the first test and is emptied
 * before each one.
 */
#include "../../Service/ServiceTestSupport.h"
#include "ChatStoreFixture.h"
#include "Foundation/NotificationCenter.h"
#include "Models/Bots/KSAddRobotViewModel.h"
#include "Views/Bots/KSAddRobotView.h"
#include "Widgets/Windows/DialogHook.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using Tab = TabIndex;

// The bot editor's road to the service and the store, against the fake service on a real store: a create,
// an edit of a built-in, a saved and a never-stored bot, the failures that keep the form, and the avatar
// upload.
class tst_BotEditor : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // One bot as the service lists it. Only the two numbers and the name vary between callers; a
    // test that needs another field has to change it in the returned object.
    static QJsonObject record(qint64 botId, qint64 localId, const QString &name)
    {
        return {{"bot_id", botId},  {"local_id", localId}, {"creator", 7},        {"name", name},
                {"prompt", "p"},    {"gender", 0},         {"category", ""},      {"avatar", ""},
                {"signature", ""},  {"bot_type", 1},       {"first_command", ""}, {"greeting", ""},
                {"update_time", 5}, {"create_time", 1}};
    }

    // The result holds pointers into the fixture, so the fixture must outlive the model or view
    // built from it. Tests declare the store first, and locals are destroyed in reverse order.
    static BotEditorEnvironment environment(ChatStoreFixture &store)
    {
        return {store.user, &store.controller, &store.selection, &store.defaults};
    }

    // The fixture may hold people of its own, so tests take this count before acting and compare
    // the difference, not a fixed total.
    static int botCount(ChatStoreFixture &store)
    {
        return int(store.view()->fetch<AIDataChatPeople>().size());
    }

    // A stored bot of the user's, with its prompt.
    static AIDataChatPeople *storedBot(ChatStoreFixture &store, const QString &name)
    {
        AIDataChatPeople *bot = store.bot(name);
        bot->setPrompt(QStringLiteral("p"));
        // A built-in picture by name, so that avatarUpload can tell an uploaded one by its kind
        // changing to url.
        bot->setAvatar(AvatarObj::name(QStringLiteral("custom3")));
        // Saved here so that a later hasChanges() speaks only of what the editor did.
        store.save();
        return bot;
    }

    // The values the edited record holds in the file, read by a context of its own.
    static QString storedName(ChatStoreFixture &store, AIDataChatPeople *bot)
    {
        // The view's context would hand back the object in memory, with edits that were perhaps
        // never saved. A new context has to read what was written.
        const auto fresh = store.controller.newBackgroundContext();
        auto *copy = fresh->object<AIDataChatPeople>(bot->objectID());
        // A missing record gives an empty name, so the caller's comparison fails with a readable
        // message instead of a crash.
        return copy ? copy->name() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, so no test talks to a service
        // that is not there.
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        // The fake outlives a single test. Without this, leftover scenarios would answer the wrong
        // request, and checks such as requestsTo(...).first() or a count of 1 would see requests
        // of earlier tests.
        m_fake.reset();
    }

    // Runs after a failed test too. The hook set in avatarUpload refers to locals of that
    // function, so it must not stay installed once the function has returned.
    void cleanup() { DialogHook::setOpenFileHook({}); }

    // One request for a double press; the editor closes at once; one bot is stored as the service made
    // it, becomes the last chatted one and is selected on the chats tab after "SwitchToChatViewName".
    void createStoresOneBot()
    {
        ChatStoreFixture store;
        const int before = botCount(store);
        // A null record makes this a new bot; the edit tests pass a stored one.
        KSAddRobotViewModel model(nullptr, environment(store));
        QSignalSpy closed(&model, &KSAddRobotViewModel::closeRequested);
        QStringList posted;
        // Listening starts before the save, so a name posted at any moment of it is caught.
        auto watch = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                             [&](const QString &name) { posted.append(name); });
        model.setName(QStringLiteral("Poet"));
        model.setPrompt(QStringLiteral("Write verse"));
        model.saveBot();
        // The second press comes before the event loop has run, so the first request is still
        // unanswered. It has to be dropped, which the request count of 1 below proves.
        model.saveBot();
        QVERIFY(!model.canPress());
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(model.name(), QString()); // an embedded editor starts afresh
        // Waited for separately, because the editor may close before the new bot has been stored
        // and selected.
        QTRY_VERIFY(store.selection.selectedContact(Tab::chat));
        disconnect(watch);

        QCOMPARE(m_fake.requestsTo("/v1/bots/create").size(), 1);
        QCOMPARE(botCount(store), before + 1);
        // The selection hands out a more general type; the cast gives null for another kind of
        // contact, and the next line catches that.
        auto *bot = dynamic_cast<AIDataChatPeople *>(store.selection.selectedContact(Tab::chat));
        QVERIFY(bot);
        QCOMPARE(bot->name(), QStringLiteral("Poet"));
        QVERIFY(bot->saved() && bot->add());
        QCOMPARE(bot->peopleType()->chatbotType(), PeopleObj::ChatbotType::rolePlayBot);
        QCOMPARE(bot->source()->source(), SourceObj::Source::customAdd);
        // The fake gives out the number and the time itself, so the expected values are read from
        // its own record and not written here.
        const QJsonObject atService = m_fake.bots().first().toObject();
        QCOMPARE(bot->botId(), QString::number(atService["bot_id"].toInteger()));
        QCOMPARE(bot->creatorNum(), qint64(7));
        QCOMPARE(bot->modifyTime(), double(atService["update_time"].toInteger()));
        // The right side is worked out afresh from the record as it is now, so the digest kept in
        // abstract must belong to the content as finally stored.
        QCOMPARE(bot->abstract(), bot->contentDigest());
        QVERIFY(store.user->contacts().contains(bot));
        QCOMPARE(store.defaults.lastChatRobotID().value_or(QString()), bot->id());
        QVERIFY(posted.contains(QStringLiteral("SwitchToChatViewName")));
    }

    // A refused create stores nothing, keeps the form and shows its text; the card's close lets the form
    // work again.
    void refusedCreateKeepsTheForm()
    {
        ChatStoreFixture store;
        const int before = botCount(store);
        // The refusal lies in the reply's code, not in an HTTP status. Its message "nope" must
        // reach the event log only, while the form shows a fixed text.
        m_fake.addScenario({{"path", "/v1/bots/create"}, {"code", 7}, {"msg", "nope"}});
        KSAddRobotViewModel model(nullptr, environment(store));
        QSignalSpy closed(&model, &KSAddRobotViewModel::closeRequested);
        model.setName(QStringLiteral("Poet"));
        model.setPrompt(QStringLiteral("Write verse"));
        model.saveBot();
        QTRY_VERIFY(model.showProcessError());
        QCOMPARE(model.processError(), QStringLiteral("Creation failed, please try again."));
        QVERIFY(store.events.contains(QStringLiteral("Network_sync_error {error: nope, from: edit, type: addRobot}")));
        QCOMPARE(model.name(), QStringLiteral("Poet"));
        QCOMPARE(botCount(store), before);
        // Meaningful only after the wait for the error: by then the reply has been handled, so a
        // close would have been counted.
        QCOMPARE(closed.size(), 0);
        model.dismissError();
        QVERIFY(model.canPress());
    }

    // A built-in bot is named by its local number; the accepted edit is saved with the service's ids.
    void editBuiltInSendsUpdateWithLocalNumber()
    {
        ChatStoreFixture store;
        // The service knows this bot by both numbers, while the stored one gets only 1003. The 900
        // found in the record at the end can therefore only have come from the reply.
        m_fake.setBots({record(900, 1003, "Claude")});
        AIDataChatPeople *bot = storedBot(store, QStringLiteral("Claude"));
        bot->setLocalId(QStringLiteral("1003"));
        store.save();
        // The starting point for the last check: a successful save has to turn this edit command
        // into a select of the same bot.
        store.selection.setCommand(Tab::contact, ListViewSelectDispatch::DispatchCommand::edit(bot));
        KSAddRobotViewModel model(bot, environment(store));
        QSignalSpy closed(&model, &KSAddRobotViewModel::closeRequested);
        model.setName(QStringLiteral("Claude Two"));
        model.saveBot();
        QTRY_COMPARE(closed.size(), 1);
        const QJsonObject sent = m_fake.requestsTo("/v1/bots/update").first();
        // The fake keeps the body as text, so it is parsed again before its fields can be
        // compared.
        const QJsonObject body = QJsonDocument::fromJson(sent["body"].toString().toUtf8()).object();
        QCOMPARE(body["local_id"].toInteger(), 1003);
        // The record has no service number yet, and 0 is sent in its place; local_id alone says
        // which bot is meant.
        QCOMPARE(body["bot_id"].toInteger(), 0);
        QCOMPARE(body["name"].toString(), QStringLiteral("Claude Two"));
        QCOMPARE(storedName(store, bot), QStringLiteral("Claude Two"));
        QCOMPARE(bot->botId(), QStringLiteral("900"));
        QCOMPARE(bot->localId(), QStringLiteral("1003"));
        QVERIFY(bot->saved());
        QCOMPARE(bot->abstract(), bot->contentDigest());
        QCOMPARE(store.selection.commandForTab(Tab::contact),
                 ListViewSelectDispatch::DispatchCommand::select(bot));
    }

    // A failed update leaves the record as it was, unsaved changes none; the form keeps the edit.
    void failedUpdateChangesNothingStored()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = storedBot(store, QStringLiteral("Known"));
        bot->setBotId(QStringLiteral("42"));
        bot->setSaved(true);
        // Puts the digest in step with the content before the edit. The copy taken below then
        // shows whether the failed save touched it.
        bot->setAbstract(bot->contentDigest());
        store.save();
        const QString digest = bot->abstract();
        // Here the failure is an HTTP status with a body that is not JSON, unlike the refused
        // create, which fails by its code.
        m_fake.addScenario({{"path", "/v1/bots/update"}, {"status", 500}, {"body", "down"}});
        KSAddRobotViewModel model(bot, environment(store));
        model.setName(QStringLiteral("Renamed"));
        model.setSignature(QStringLiteral("new line"));
        model.saveBot();
        QTRY_VERIFY(model.showProcessError());
        QCOMPARE(model.processError(), QStringLiteral("Save failed, please try again."));
        // Only the error's own words are left open. They may run over several lines, so the dot
        // has to match line breaks as well.
        QVERIFY(store.events.indexOf(QRegularExpression("Network_sync_error .*from: edit, type: update}",
                                                         QRegularExpression::DotMatchesEverythingOption)) >= 0);
        QCOMPARE(bot->name(), QStringLiteral("Known"));
        QCOMPARE(bot->signature(), QString());
        QCOMPARE(bot->abstract(), digest);
        // Comparing the fields is not enough: a change left pending in this context would be
        // written by the next save of something else.
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(model.name(), QStringLiteral("Renamed"));
    }

    // Code 0 without a record is an acceptance: the edit is saved and the editor closes.
    void acceptedWithoutRecordSaves()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = storedBot(store, QStringLiteral("Known"));
        // With a service number and the saved flag the edit goes to the update path.
        // neverStoredEditStaysOneRecord leaves both out and gets a create instead.
        bot->setBotId(QStringLiteral("42"));
        bot->setSaved(true);
        store.save();
        // The reply carries no record to copy values from, so what is saved must come from the
        // form.
        m_fake.addScenario({{"path", "/v1/bots/update"}, {"code", 0}});
        KSAddRobotViewModel model(bot, environment(store));
        QSignalSpy closed(&model, &KSAddRobotViewModel::closeRequested);
        model.setPrompt(QStringLiteral("Other"));
        model.saveBot();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(bot->prompt(), QStringLiteral("Other"));
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(bot->abstract(), bot->contentDigest());
    }

    // A bot of the user's never stored at the service is created there and stays one record.
    void neverStoredEditStaysOneRecord()
    {
        ChatStoreFixture store;
        // Has neither a service number nor a local one, so there is nothing at the service to
        // update.
        AIDataChatPeople *bot = storedBot(store, QStringLiteral("Mine"));
        const int before = botCount(store);
        KSAddRobotViewModel model(bot, environment(store));
        QSignalSpy closed(&model, &KSAddRobotViewModel::closeRequested);
        model.setName(QStringLiteral("Mine too"));
        model.saveBot();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(m_fake.requestsTo("/v1/bots/create").size(), 1);
        // Lets queued events run and then waits for background work, so that a second record
        // inserted late would still be counted below.
        QTest::qWait(0);
        store.controller.drainBackgroundTasks();
        QCOMPARE(botCount(store), before);
        // The service sends a number but the record keeps it as text, hence the conversion.
        QCOMPARE(bot->botId(), QString::number(m_fake.bots().first().toObject()["bot_id"].toInteger()));
        QVERIFY(bot->saved());
        QCOMPARE(storedName(store, bot), QStringLiteral("Mine too"));
    }

    // An empty scenario leaves the fake to its usual answer. The two unusable addresses come in
    // accepted replies, so they are dropped without a message; only the failed request shows an
    // error.
    void avatarUpload_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("error");
        QTest::newRow("address") << QJsonObject() << true << QString();
        QTest::newRow("no address") << QJsonObject{{"path", "/v1/bots/upload_avatar"}, {"code", 0},
                                                   {"data", QJsonObject{{"avatar", "not an address"}}}}
                                    << false << QString();
        // A well-formed address, but of a scheme that must not be taken. A check for mere validity
        // would let it through.
        QTest::newRow("file address") << QJsonObject{{"path", "/v1/bots/upload_avatar"}, {"code", 0},
                                                     {"data", QJsonObject{{"avatar", "file:///etc/passwd"}}}}
                                      << false << QString();
        QTest::newRow("error") << QJsonObject{{"path", "/v1/bots/upload_avatar"}, {"status", 500}, {"body", "x"}}
                               << false << QStringLiteral("Image upload failed,\nplease try again");
    }

    // A photo chosen in the editor goes up drawn at 208 × 208; only an http(s) address becomes the avatar,
    // and it enables Save of an edit.
    void avatarUpload()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, taken);
        QFETCH(QString, error);
        if (!scenario.isEmpty())
            m_fake.addScenario(scenario);
        ChatStoreFixture store;
        AIDataChatPeople *bot = storedBot(store, QStringLiteral("Known"));
        KSAddRobotView view(bot, environment(store), KSAddRobotView::Presentation::sheet);
        KSAddRobotViewModel *model = view.model();
        // Nothing has been changed yet, so Save is off. This is what makes the later canSave()
        // check tell something about the upload.
        QVERIFY(!model->canSave());

        // The Xs are replaced by a unique part and the ending is kept, so the file has the name of
        // a photo.
        QTemporaryFile photo(QDir::tempPath() + QStringLiteral("/XXXXXX.jpg"));
        QVERIFY(photo.open());
        // Neither square nor a PNG, so the image/png found in the request shows that the picture
        // was encoded anew and not sent as it lay on disk.
        QImage(400, 300, QImage::Format_RGB32).save(&photo, "JPEG");
        photo.close();
        QStringList asked;
        // Stands in for the file dialog and answers within the call, so the upload has already
        // begun when chooseImageSource returns.
        DialogHook::setOpenFileHook([&](const DialogHook::OpenFile &request, const DialogHook::OpenFileAnswer &answer) {
            asked = request.mimeTypes;
            answer(photo.fileName());
        });
        model->chooseImageSource(0);
        QCOMPARE(asked, (QStringList{"image/png", "image/jpeg"}));
        QVERIFY(model->isUploadImage());
        // Create and Save stay blocked while the picture is on its way.
        QVERIFY(!model->canPress());
        QTRY_VERIFY(!model->isUploadImage());

        const QJsonObject sent = m_fake.requestsTo("/v1/bots/upload_avatar").first();
        QVERIFY(sent["body"].toString().contains(QStringLiteral("image/png")));
        // The stored avatar is of another kind, so url appears only if the address from the reply
        // was taken.
        QCOMPARE(model->avatar().kind() == AvatarObj::Kind::url, taken);
        QCOMPARE(model->canSave(), taken);
        QCOMPARE(model->showProcessError(), !error.isEmpty());
        QCOMPARE(model->processError(), error);
    }

    // A file over 20 MiB, or one that is no image, is left without a request or a message.
    void unusableFileSendsNothing()
    {
        ChatStoreFixture store;
        KSAddRobotView view(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
        QTemporaryFile large;
        QVERIFY(large.open());
        // Sets the length without writing data: 30 × 1024 × 1024 is 31457280 bytes, above the
        // limit of 20971520.
        QVERIFY(large.resize(30 * 1024 * 1024));
        large.close();
        QTemporaryFile text;
        QVERIFY(text.open());
        text.write("no image");
        text.close();
        for (const QString &path : {large.fileName(), text.fileName()}) {
            // The path is captured by value because the hook stays installed after this turn of
            // the loop has ended.
            DialogHook::setOpenFileHook([path](const DialogHook::OpenFile &, const DialogHook::OpenFileAnswer &answer) {
                answer(path);
            });
            view.model()->chooseImageSource(0);
            // No wait is needed: the hook answers within the call, and an upload that had started
            // would show at once, as in avatarUpload.
            QVERIFY(!view.model()->isUploadImage());
            QVERIFY(!view.model()->showProcessError());
        }
        QVERIFY(m_fake.requestsTo("/v1/bots/upload_avatar").isEmpty());
    }
};

// The upload tests build a widget, so a full QApplication is needed, which this macro creates when
// the Widgets module is in use. The moc include below is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(tst_BotEditor)
#include "tst_BotEditor.moc"
