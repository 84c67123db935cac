/*
 * Drives the chat engine end to end: a send goes to the fake service, the streamed pieces become
 * answers in the store, and the tests compare entities, request bodies and recorded delays. A test
 * usually makes a session, queues a scenario, sends, and calls waitIdle() before it reads the
 * results, because storing and streaming happen in later turns of the event loop. One fixture is
 * shared by the whole class; init() resets the fake and installs a scheduler that records delays
 * without waiting them out. The program also has a second role, as the child process that the
 * crash test starts and kills.
 */
#include "ChatEngineFixture.h"

#include "Foundation/Clock.h"
#include "Core/Chat/ChatStatus.h"
#include "Service/Pipeline/ServerErrorCode.h"
#include "Service/Stream/StreamErrorText.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

using Models = QStringList;

namespace {
// Upper bound for waiting on the stream, in milliseconds; the waits end as soon as their condition
// holds.
constexpr int kWaitMs = 10000;

QStringList statuses(const QList<AIDataChatMessage *> &messages)
{
    QStringList result;
    for (AIDataChatMessage *message : messages)
        result.append(message->chatStatus());
    return result;
}

// Finds the answer by its bot, not by its position. Returns null for a null question or an answer
// not there yet, so it can be polled while the messages are still being stored.
AIDataChatMessage *answerFor(AIDataChatMessage *question, AIDataChatPeople *bot)
{
    if (!question)
        return nullptr;
    for (AIDataChatMessage *answer : question->anwsers()) {
        if (answer->relatedRecipient() == bot)
            return answer;
    }
    return nullptr;
}

// Returns the first message sent by the user, or null while it is not stored. Messages without a
// source type are skipped. With several questions in a session this is whichever messages() lists
// first.
AIDataChatMessage *questionOf(AIDataChatSession *session)
{
    for (AIDataChatMessage *message : session->messages()) {
        if (message->sourceType() && message->sourceType()->source() == ChatSourceObj::SourceType::me)
            return message;
    }
    return nullptr;
}

// Child mode of the crash test: on the store file named by CHAT_CRASH_STORE,
// starts an answer that the parent's fake service pauses after its first piece,
// says "MID" once that piece is in the file, and waits there to be killed.
int runInterruptedChat()
{
    const QString path = qEnvironmentVariable("CHAT_CRASH_STORE");
    // The settings lie beside the store file, so the child shares no settings file with the
    // parent.
    UserDefaultHelper defaults(path + QStringLiteral(".ini"), QString());
    SerialQueue streamQueue(QStringLiteral("AppContext.queue"));
    PersistenceController store(path, KestruneModel::model());
    QString error;
    // Exit code 2 means the store did not load, and 3 that the piece was not stored in time. In
    // both cases the parent sees no "MID" and its wait runs out.
    if (!store.load(&error))
        return 2;
    AIChatManage engine(&store, defaults, AINetwork::serviceCompletionTransport(&streamQueue));
    ManagedObjectContext *view = store.viewContext();
    QList<AIDataChatPeople *> bots;
    // Two models, though the parent's scenario has text for gpt-4 alone: one answer is cut off in
    // the middle and the other is still empty when the process dies.
    for (const QString &model : {QStringLiteral("gpt-4"), QStringLiteral("claude2")}) {
        auto *bot = view->insert<AIDataChatPeople>();
        bot->setChatModel(model);
        bots.append(bot);
    }
    auto *session = view->insert<AIDataChatSession>();
    session->setId(QStringLiteral("crash-session"));
    view->saveData();
    AIChatManage::Send send;
    send.text = QStringLiteral("question");
    send.session = session;
    send.chatRecipient = bots;
    send.isAtRobot = true;
    // No scheduler is set here, so the engine's real delays apply, unlike in the tests of the
    // class below.
    engine.send(send);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        // The wait runs the event loop, which the stream and the engine's timers need.
        // drainWrites() then lets queued writes finish before the query looks for them.
        QTest::qWait(20);
        engine.drainWrites();
        // Asks the database table and not the entities, so "MID" means that the text has been
        // written to the store, not merely held in memory.
        QSqlQuery query(store.store()->connection());
        if (query.exec(QStringLiteral("SELECT count(*) FROM AIDataChatMessage "
                                      "WHERE message = 'Partial'")) &&
            query.next() && query.value(0).toInt() == 1) {
            std::fputs("MID\n", stdout);
            // Output to a pipe is buffered, so without the flush the parent would wait in vain.
            std::fflush(stdout);
            // Stays alive until killed. Returning would run the destructors and close the store in
            // an orderly way, which is not what the parent wants to test.
            for (;;)
                QTest::qWait(1000);
        }
    }
    return 3;
}
} // namespace

class tst_ChatEngine : public QObject
{
    Q_OBJECT
private:
    ChatEngineFixture chat;
    // The delays the engine asked its scheduler for since init(), in order, in milliseconds.
    QList<int> delays;

    // Both conditions are needed. stopGenerating() sets the status to none at once while the run
    // is still ending, and just after send() the messages are not stored yet although the session
    // is already listed as running.
    void waitIdle(AIDataChatSession *session)
    {
        QTRY_VERIFY_WITH_TIMEOUT(session->chatStatus() == ChatStatus::none &&
                                     !chat.engine->currentSessions().contains(session->id()),
                                 kWaitMs);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(chat.start()); }

    void init()
    {
        chat.fake.reset();
        // The scheduler is installed again for each test because endsAreSavedAtOnce() replaces it
        // with one that drops some of the work.
        delays.clear();
        // The delays are recorded, not waited: every timed step runs on the next turn of the event loop.
        chat.engine->setScheduler([this](int delayMs, std::function<void()> work) {
            delays.append(delayMs);
            // The engine is the timer's context object, so pending work is dropped if the engine
            // is destroyed first.
            QTimer::singleShot(0, chat.engine.get(), work);
        });
    }

    // Follows one group send from start to end: what holds right after send(), once the messages
    // are stored, and when the session is idle again.
    void groupOfThreeStreamsIntoLinkedAnswers()
    {
        // Just the first bot has a prompt, and that prompt is expected as the system text of the
        // one shared request.
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-3.5", "Be brief"), chat.bot("gpt-4"),
                                             chat.bot("claude2")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        AIChatManage::Send send = chat.request(session, "hello", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        // The session counts as running as soon as send() returns, before a message exists. This
        // is what makes waitIdle() usable straight after a send.
        QCOMPARE(chat.engine->currentSessions(), QStringList{session->id()});
        QVERIFY(chat.engine->lastSendModel() ==
                (QList<ChatModelType>{ChatModelType::gpt3, ChatModelType::gpt4, ChatModelType::claude2}));
        QVERIFY(session->messages().isEmpty()); // stored in a later turn

        // One question and three answers.
        QTRY_COMPARE(session->messages().size(), 4);
        AIDataChatMessage *question = questionOf(session);
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("hello"));
        QCOMPARE(session->name(), QStringLiteral("hello"));
        QCOMPARE(statuses(question->anwsers()), QStringList(3, ChatStatus::waitReceive));
        QCOMPARE(session->chatStatus(), ChatStatus::receiving);

        waitIdle(session);
        // The stop handler must be gone once the run is over, or the session would still look as
        // if it could be stopped.
        QVERIFY(!chat.engine->cancelBlocks().contains(session->id()));
        // Started 0.1 s after the store; finished 0.3 s after each update that had every piece done; any
        // other wait is a save of growing answers held back for at most 0.2 s.
        QCOMPARE(delays.first(), 100);
        QVERIFY(delays.count(300) >= 1);
        QVERIFY(
            std::all_of(delays.cbegin() + 1, delays.cend(), [](int ms) { return ms == 300 || ms <= 200; }));

        // One request covers the three bots; the service tells their pieces apart by model.
        QCOMPARE(chat.completionBodies().size(), 1);
        QCOMPARE(statuses(question->anwsers()), QStringList(3, ChatStatus::receiveComplete));
        for (AIDataChatMessage *answer : question->anwsers()) {
            QCOMPARE(answer->message(), QStringLiteral("Here is what the fake service says to: hello"));
            QVERIFY(!answer->isError());
        }
        QCOMPARE(question->messageId(), QStringLiteral("fake-req-1"));
        QCOMPARE(session->myAipCid(), QStringLiteral("fake-cid-1"));
        QCOMPARE(chat.completionBodies().first().value("system").toString(), QStringLiteral("Be brief"));
    }

    // A null in the last two columns means that the key must be missing from the request. A chat
    // with one bot sends model, a send with mentions sends chat_models, and one without recipients
    // sends neither.
    void requestNamesModels_data()
    {
        QTest::addColumn<Models>("models");
        QTest::addColumn<bool>("atRobot");
        QTest::addColumn<QJsonValue>("model");
        QTest::addColumn<QJsonValue>("chatModels");

        QTest::newRow("bot chat") << Models{"gpt-4"} << false << QJsonValue("gpt-4") << QJsonValue();
        QTest::newRow("mentions") << Models{"gpt-4", "bard"} << true << QJsonValue()
                                  << QJsonValue(QJsonArray{"gpt-4", "bard"});
        QTest::newRow("no recipients") << Models{} << false << QJsonValue() << QJsonValue();
    }
    void requestNamesModels()
    {
        QFETCH(Models, models);
        QFETCH(bool, atRobot);
        QFETCH(QJsonValue, model);
        QFETCH(QJsonValue, chatModels);
        QList<AIDataChatPeople *> bots;
        for (const QString &name : models)
            bots.append(chat.bot(name));
        AIDataChatSession *session = chat.session(bots.isEmpty() ? nullptr : bots.first());
        AIChatManage::Send send = chat.request(session, "GPT-4 Turbo?", bots);
        send.isAtRobot = atRobot;
        chat.engine->send(send);
        waitIdle(session);

        // value(0) gives an empty object if no request was made, so the comparisons fail instead
        // of reading past the list.
        const QJsonObject body = chat.completionBodies().value(0);
        // QJsonObject::value() returns Undefined for a missing key, and that is not equal to null,
        // so the null in the column is converted first.
        QCOMPARE(body.value("model"), model.isNull() ? QJsonValue(QJsonValue::Undefined) : model);
        QCOMPARE(body.value("chat_models"),
                 chatModels.isNull() ? QJsonValue(QJsonValue::Undefined) : chatModels);
        // The model name is rewritten in what is sent, while the stored question keeps the text as
        // typed.
        QCOMPARE(body.value("prompt").toString(), QStringLiteral("GPT-4-Turbo?"));
        QCOMPARE(questionOf(session)->message(), QStringLiteral("GPT-4 Turbo?"));
        QCOMPARE(body.value("search"), QJsonValue(false));
        QCOMPARE(body.value("filter_search_history"), QJsonValue(false));
        QCOMPARE(body.value("auto_search"), QJsonValue(false));
        // A new session has no conversation id yet, so none may be sent.
        QVERIFY(!body.contains("cid"));
        QVERIFY(!body.contains("re_answer_by_mid"));
        QCOMPARE(body.value("from").toString(), QStringLiteral("chat"));
        QCOMPARE(body.value("prompt_key").toString(), QStringLiteral("none"));
        // One answer per recipient. Without recipients the question has none, and the session must
        // still become idle.
        QCOMPARE(questionOf(session)->anwsers().size(), models.size());
    }

    void piecesStoreWholeTextAndQuestionIdOnce()
    {
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        const QByteArray first = ChatEngineFixture::piece("gpt-4", "Hel", false, "req-first");
        // The body is cut exactly between the two events with a pause of 100 ms, so they arrive
        // apart: "Hel" first, then "lo". They carry different request ids, to show which one is
        // kept.
        chat.streamScenario(first + ChatEngineFixture::piece("gpt-4", "lo", true, "req-second") +
                                "data:[DONE]\n\n",
                            {int(first.size())}, 100);
        chat.engine->send(chat.request(session, "hi", {bot}));
        waitIdle(session);
        AIDataChatMessage *question = questionOf(session);
        QCOMPARE(question->anwsers().first()->message(), QStringLiteral("Hello"));
        QCOMPARE(question->anwsers().first()->chatStatus(), ChatStatus::receiveComplete);
        // The id from the first piece stays; the second piece must not overwrite it.
        QCOMPARE(question->messageId(), QStringLiteral("req-first"));

        // The next send carries the conversation id the first one got.
        chat.engine->send(chat.request(session, "again", {bot}));
        waitIdle(session);
        QCOMPARE(chat.completionBodies().last().value("cid").toString(), QStringLiteral("cid-1"));
    }

    // The same error arrives twice, 50 ms apart. The answer has to hold its message once, not have
    // it appended again.
    void serviceErrorIsStoredOnce()
    {
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        const QByteArray error = ChatEngineFixture::event({}, 1101);
        chat.streamScenario(error + error, {int(error.size())}, 50);
        chat.engine->send(chat.request(session, "hi", {bot}));
        waitIdle(session);
        AIDataChatMessage *answer = questionOf(session)->anwsers().first();
        QVERIFY(answer->isError());
        QCOMPARE(int(answer->errorType()), 1101);
        QCOMPARE(answer->message(), serverErrorMessage(ServiceError{QStringLiteral("busy"), 1101}));
    }

    // An answer cut off after some text keeps the text and shows the failure after it, once.
    void cutOffAnswerKeepsTextAndShowsTheError_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        const QByteArray half = ChatEngineFixture::piece("gpt-4", "Half", false);
        // An error event after some text stores its own code, 1505. A stream that just closes,
        // with neither a finished piece nor an end marker, is stored as -200.
        QTest::newRow("late service error") << half + ChatEngineFixture::event({}, 1505) << 1505
                                            << serverErrorMessage(ServiceError{QStringLiteral("busy"), 1505});
        QTest::newRow("closed without end marker")
            << half + ChatEngineFixture::piece("gpt-4", " more", false) << -200 << StreamErrorText::interrupted();
    }
    void cutOffAnswerKeepsTextAndShowsTheError()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, error);
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        // Bytes 40 and 60 both lie inside the first event, so it arrives in three parts that must
        // be joined before it can be parsed.
        chat.streamScenario(body, {40, 60}, 30);
        chat.engine->send(chat.request(session, "hi", {bot}));
        waitIdle(session);
        AIDataChatMessage *answer = questionOf(session)->anwsers().first();
        const QString text = body.contains("more") ? QStringLiteral("Half more") : QStringLiteral("Half");
        // The text comes first, then a carriage return, then the error; the first row gives
        // "Half", a return and the message for 1505.
        QCOMPARE(answer->message(), text + QLatin1Char('\r') + error);
        QVERIFY(answer->isError());
        QCOMPARE(int(answer->errorType()), code);
        QCOMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
    }

    // Growing answers are saved at most every 0.2 s, but what ends or fails an answer is saved at once: here
    // the held-back saves never run, and the store still gets every answer's end.
    void endsAreSavedAtOnce_data()
    {
        QTest::addColumn<QByteArrayList>("events");
        QTest::addColumn<QString>("stored");
        // Two pieces of growing text shared by the rows. What follows them differs: a final piece,
        // a service error, or nothing, so that the stream closes early.
        const QByteArrayList growing{ChatEngineFixture::piece("gpt-4", "One", false),
                                     ChatEngineFixture::piece("gpt-4", " two", false)};
        QTest::newRow("done") << growing + QByteArrayList{ChatEngineFixture::piece("gpt-4", " three", true),
                                                          "data:[DONE]\n\n"}
                              << QStringLiteral("One two three");
        QTest::newRow("service error")
            << growing + QByteArrayList{ChatEngineFixture::event({}, 1505)}
            << QStringLiteral("One two\r") + serverErrorMessage(ServiceError{QStringLiteral("busy"), 1505});
        QTest::newRow("cut") << growing
                             << QStringLiteral("One two\r") + StreamErrorText::interrupted();
    }
    void endsAreSavedAtOnce()
    {
        QFETCH(QByteArrayList, events);
        QFETCH(QString, stored);
        chat.engine->setScheduler([this](int delayMs, std::function<void()> work) {
            delays.append(delayMs);
            // Runs the start after 100 ms and the finish after 300 ms, and drops other delays. A
            // held-back save is therefore recorded but never carried out, and text that relied on
            // one would be missing at the end.
            if (delayMs == 100 || delayMs == 300)
                QTimer::singleShot(0, chat.engine.get(), work);
        });
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        // One event a step, all within the 0.2 s.
        QList<int> splitAt;
        // Collects the running sum of the event sizes without the last: sizes of 10, 12 and 5
        // would give cuts at 10 and 22. The largest row has four events, so three pauses of 20 ms.
        for (qsizetype i = 1, at = 0; i < events.size(); ++i)
            splitAt.append(int(at += events.at(i - 1).size()));
        chat.streamScenario(events.join(), splitAt, 20);
        chat.engine->send(chat.request(session, "hi", {bot}));
        waitIdle(session);
        // drainWrites() finishes the queued writes, and the posted events then bring what was
        // queued for this thread to the entities read below.
        chat.engine->drainWrites();
        QCoreApplication::sendPostedEvents();
        AIDataChatMessage *answer = questionOf(session)->anwsers().first();
        QCOMPARE(answer->message(), stored);
        QCOMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
    }

    // The question's service id comes from whichever answer carries it first; a final piece without ids
    // does not take the answer's id away.
    void questionIdFromAnyAnswer()
    {
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-4"), chat.bot("claude2")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        // Has neither a message id nor a request id, so just the model says which answer it
        // belongs to.
        const QByteArray bare =
            ChatEngineFixture::event({{QStringLiteral("text"), QStringLiteral("!")},
                                      {QStringLiteral("cid"), QStringLiteral("cid-1")},
                                      {QStringLiteral("chat_model"), QStringLiteral("gpt-4")},
                                      {QStringLiteral("done"), true}});
        const QByteArray first = ChatEngineFixture::piece("claude2", "Hi", true, "req-claude");
        // In order: claude2's whole answer, then "!", "Yo" and "!" for gpt-4. Text is still added
        // after a gpt-4 piece marked as done, which gives "!Yo!".
        chat.streamScenario(first + bare + ChatEngineFixture::piece("gpt-4", "Yo", false, "req-gpt") + bare +
                                "data:[DONE]\n\n",
                            {int(first.size())}, 100);
        AIChatManage::Send send = chat.request(session, "hi", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        waitIdle(session);
        AIDataChatMessage *question = questionOf(session);
        // claude2 is the second bot, but its piece arrives first, so its request id wins over
        // "req-gpt".
        QCOMPARE(question->messageId(), QStringLiteral("req-claude"));
        AIDataChatMessage *answer = answerFor(question, bots.first());
        QCOMPARE(answer->message(), QStringLiteral("!Yo!"));
        QCOMPARE(answer->messageId(), QStringLiteral("mid-gpt-4"));
    }

    // Pieces name a model and not a bot, so two bots on gpt-4 get one answer between them, and
    // none is left waiting for text.
    void sameModelGetsOneAnswer()
    {
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-4"), chat.bot("gpt-4")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        AIChatManage::Send send = chat.request(session, "hi", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        waitIdle(session);
        const QList<AIDataChatMessage *> answers = questionOf(session)->anwsers();
        QCOMPARE(answers.size(), 1);
        QVERIFY(!answers.first()->isError());
        QCOMPARE(answers.first()->chatStatus(), ChatStatus::receiveComplete);
    }

    // With the clock standing still, the question's answers are still made after it, one after another.
    void answersFollowTheQuestionInTime()
    {
        // The clock counts milliseconds and creationTime() seconds, so 1700000000000 is stored as
        // 1700000000.0.
        Clock::setSource([] { return Q_INT64_C(1700000000000); });
        // Puts the normal clock back even when a failed comparison leaves the test early; later
        // tests would otherwise run on the frozen one.
        const auto restore = qScopeGuard([] { Clock::setSource({}); });
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-3.5"), chat.bot("gpt-4")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        AIChatManage::Send send = chat.request(session, "hi", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        waitIdle(session);
        AIDataChatMessage *question = questionOf(session);
        QCOMPARE(question->creationTime(), 1700000000.0);
        QList<double> times;
        for (const AIDataChatMessage *answer : question->anwsers())
            times.append(answer->creationTime());
        // Sorted so that the check does not depend on the order in which anwsers() lists them.
        std::sort(times.begin(), times.end());
        QCOMPARE(times.size(), 2);
        QVERIFY(question->creationTime() < times[0] && times[0] < times[1]);
        // The steps that keep the order are tiny: both answers lie within 10 ms of the question.
        QVERIFY(times[1] - question->creationTime() < 0.01);
    }

    void stopWhileWaiting()
    {
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-4"), chat.bot("claude2")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        // Gives the session a conversation id in advance, so the missing stop report checked below
        // cannot be put down to a missing id: no answer has begun.
        session->setMyAipCid("cid-1");
        // The service holds its reply back for five seconds, which leaves time to stop before the
        // first piece.
        chat.streamScenario(ChatEngineFixture::piece("gpt-4", "late", true), {}, 0, 5000);
        AIChatManage::Send send = chat.request(session, "hi", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        // Waits for the stop handler to be registered, which shows that the run has got far enough
        // to be cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(chat.engine->cancelBlocks().contains(session->id()), kWaitMs);
        chat.engine->stopGenerating(session);
        // The status falls back inside the call, while the run itself may still be ending; hence
        // the wait that follows.
        QCOMPARE(session->chatStatus(), ChatStatus::none);
        waitIdle(session);
        for (AIDataChatMessage *answer : questionOf(session)->anwsers()) {
            // Neither answer received text, so both are failed and given a message instead of
            // staying empty.
            QVERIFY(answer->isError());
            QVERIFY(!answer->message().isEmpty());
        }
        QVERIFY(chat.fake.requestsTo("/v1/completion/mark-user-stop").isEmpty());
    }

    void stopWhileReceiving()
    {
        const QList<AIDataChatPeople *> bots{chat.bot("gpt-4"), chat.bot("claude2")};
        AIDataChatSession *session = chat.session(chat.group(bots));
        const QByteArray first = ChatEngineFixture::piece("gpt-4", "Partial", false);
        // The five-second pause after the first piece keeps the stream open, so the stop falls
        // between "Partial" and " rest".
        chat.streamScenario(first + ChatEngineFixture::piece("gpt-4", " rest", true), {int(first.size())},
                            5000);
        AIChatManage::Send send = chat.request(session, "hi", bots);
        send.isAtRobot = true;
        chat.engine->send(send);
        AIDataChatMessage *answer = nullptr;
        // The comma expression looks the answer up again on each poll, since it does not exist at
        // first. The conversation id is awaited too, because the stop report has to carry it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (answer = answerFor(questionOf(session), bots.first()),
             answer && answer->chatStatus() == ChatStatus::receiving && !session->myAipCid().isEmpty()),
            kWaitMs);
        chat.engine->stopGenerating(session);
        waitIdle(session);

        // The report goes out on its own; the session does not wait for it.
        QTRY_COMPARE(chat.fake.requestsTo("/v1/completion/mark-user-stop").size(), 1);
        const QList<QJsonObject> reports = chat.fake.requestsTo("/v1/completion/mark-user-stop");
        const QJsonObject body =
            QJsonDocument::fromJson(reports.first().value("body").toString().toUtf8()).object();
        QCOMPARE(body.value("cid").toString(), QStringLiteral("cid-1"));
        // The report names the message id of the answer that had already received text.
        QCOMPARE(body.value("mid").toString(), QStringLiteral("mid-gpt-4"));

        // The answer with text keeps it; the silent one is failed rather than left
        // empty.
        QCOMPARE(answer->message(), QStringLiteral("Partial"));
        QCOMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
        QVERIFY(!answer->isError());
        AIDataChatMessage *silent = answerFor(questionOf(session), bots.last());
        QVERIFY(silent->isError());
        QCOMPARE(int(silent->errorType()), -200);
        QCOMPARE(silent->message(), QStringLiteral("processing failed"));
    }

    // sendsMid follows the re-answer flag alone. The search history filter is on just when neither
    // flag is set.
    void reAnswerFlags_data()
    {
        QTest::addColumn<bool>("reAnswerFlag");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("sendsMid");

        QTest::newRow("again, no search") << true << false << false << true;
        QTest::newRow("again, search") << true << true << false << true;
        QTest::newRow("search") << false << true << false << false;
        QTest::newRow("neither") << false << false << true << false;
    }
    void reAnswerFlags()
    {
        QFETCH(bool, reAnswerFlag);
        QFETCH(bool, search);
        QFETCH(bool, filter);
        QFETCH(bool, sendsMid);
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        // An ordinary exchange comes first, so the question exists, has one answer and holds the
        // service id "fake-req-1" that the repeat may refer to.
        chat.engine->send(chat.request(session, "hi", {bot}));
        waitIdle(session);
        AIDataChatMessage *question = questionOf(session);

        AIChatManage::Send again = chat.request(session, "hi", {bot});
        // Names the existing question, so the new answer is attached to it and no second question
        // is stored.
        again.searchObj = question;
        chat.engine->reAnswer(again, search, reAnswerFlag);
        waitIdle(session);
        const QJsonObject body = chat.completionBodies().last();
        QCOMPARE(body.value("search"), QJsonValue(search));
        QCOMPARE(body.value("filter_search_history"), QJsonValue(filter));
        QCOMPARE(body.value("re_answer_by_mid"),
                 sendsMid ? QJsonValue(QStringLiteral("fake-req-1")) : QJsonValue(QJsonValue::Undefined));
        QVERIFY(!body.contains("auto_search"));
        // The old answer is kept beside the new one: two answers and one question make three
        // messages.
        QCOMPARE(question->anwsers().size(), 2);
        QCOMPARE(session->messages().size(), 3);
    }

    // First an image without an address, which must be refused, then a quoted text, which needs no
    // image at all.
    void imageNeedsItsAddressUnlessQuoting()
    {
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        AIChatManage::Send imageWithoutAddress = chat.request(session, "hi", {bot});
        imageWithoutAddress.imageId = QStringLiteral("img-1");
        imageWithoutAddress.forceOcr = false;
        chat.engine->send(imageWithoutAddress);
        // The refusal happens inside send(): the session is never listed as running.
        QVERIFY(chat.engine->currentSessions().isEmpty());
        // Scheduled work runs on the next turn in these tests, so this wait is long enough for a
        // message to appear if the send had been started after all.
        QTest::qWait(150);
        QVERIFY(session->messages().isEmpty());

        ChatActions::Draft quoted;
        quoted.session = session;
        quoted.text = QStringLiteral("Explain");
        quoted.bots = {bot};
        quoted.quote = QStringLiteral("the quote");
        chat.actions->sendDraft(quoted);
        waitIdle(session);
        // The request joins the typed text, a colon, a line break and the quote, while the stored
        // question keeps text and quote apart.
        QCOMPARE(chat.completionBodies().last().value("prompt").toString(),
                 QStringLiteral("Explain:\nthe quote"));
        AIDataChatMessage *question = questionOf(session);
        QCOMPARE(question->message(), QStringLiteral("Explain"));
        QCOMPARE(question->quoteText(), QStringLiteral("the quote"));
    }

    // A quoted image goes out with its id; a quoted text goes out after the typed text, without the image.
    // The question keeps what was quoted.
    void sendQuotes_data()
    {
        QTest::addColumn<QString>("quoteText");
        QTest::addColumn<QString>("quoteImageUrl");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("sendsImage");

        // A null QString() means that the value is not given. Both rows get the image id from the
        // test itself.
        QTest::newRow("image") << QString() << "orbel://image/1"
                               << "Describe" << true;
        QTest::newRow("text, with an image id")
            << "the quote" << QString() << "Describe:\nthe quote" << false;
    }
    void sendQuotes()
    {
        QFETCH(QString, quoteText);
        QFETCH(QString, quoteImageUrl);
        QFETCH(QString, prompt);
        QFETCH(bool, sendsImage);
        // Tests for null and not for empty, so an empty but given text would still be passed on.
        const auto given = [](const QString &text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        AIChatManage::Send send = chat.request(session, "Describe", {bot});
        send.imageId = QStringLiteral("img-1");
        send.forceOcr = true;
        send.quoteImageUrl = given(quoteImageUrl);
        send.quoteText = given(quoteText);
        chat.engine->send(send);
        waitIdle(session);
        const QJsonObject body = chat.completionBodies().last();
        QCOMPARE(body.value("prompt").toString(), prompt);
        // With a quoted text, neither the image id nor the OCR flag goes out, although both were
        // set on the send.
        QCOMPARE(body.value("image_id"),
                 sendsImage ? QJsonValue("img-1") : QJsonValue(QJsonValue::Undefined));
        QCOMPARE(body.value("force_ocr"), sendsImage ? QJsonValue(true) : QJsonValue(QJsonValue::Undefined));
        AIDataChatMessage *question = questionOf(session);
        QCOMPARE(question->message(), QStringLiteral("Describe"));
        QCOMPARE(question->quoteText(), quoteText);
        QCOMPARE(question->quoteImageUrl(), quoteImageUrl);
        // Holds for both rows: the question keeps the image id and the OCR flag even when the
        // request left them out.
        QCOMPARE(question->quoteImageId(), QStringLiteral("img-1"));
        QVERIFY(question->quoteImageOcr());
    }

    // A local answer needs no service. It is in the session when the call returns, empty and
    // waiting, and gets its whole text in a later turn.
    void localAnswerCompletesNextTurn()
    {
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        const QString greeting = R"({"greeting":"Hi there","firstCommands":[]})";
        chat.engine->postLocalAnswer(chat.request(session, greeting, {bot}));
        AIDataChatMessage *answer = session->messages().value(0);
        QVERIFY(answer);
        QCOMPARE(answer->message(), QString());
        QCOMPARE(answer->chatStatus(), ChatStatus::waitReceive);
        QCOMPARE(int(answer->messageFormat()), 1);
        // The session takes its name from the greeting inside the JSON, not from the JSON text.
        QCOMPARE(session->name(), QStringLiteral("Hi there"));
        QVERIFY(chat.engine->currentSessions().contains(session->id()));

        QTRY_COMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
        QCOMPARE(answer->message(), greeting);
        QCOMPARE(session->chatStatus(), ChatStatus::none);
        QVERIFY(chat.engine->currentSessions().isEmpty());
    }

    void failPendingAnswersOnlyWhenIdle()
    {
        AIDataChatPeople *bot = chat.bot("gpt-4");
        AIDataChatSession *session = chat.session(bot);
        // An answer left waiting by no running send, as an earlier run of the program might leave
        // it.
        auto *stale = chat.view()->insert<AIDataChatMessage>();
        stale->setChatStatus(ChatStatus::waitReceive);
        session->addMessagesObject(stale);

        // The local answer keeps the session busy until a later turn, so the call right after it
        // has to leave the stale answer alone.
        chat.engine->postLocalAnswer(chat.request(session, "{}", {bot}));
        chat.engine->failPendingAnswers(session);
        QCOMPARE(stale->chatStatus(), ChatStatus::waitReceive);
        QTRY_VERIFY(chat.engine->currentSessions().isEmpty());

        chat.engine->failPendingAnswers(session);
        // An answer without text ends with status none and a general message. One that already had
        // text ends as complete and keeps it, as the crash test shows.
        QCOMPARE(stale->chatStatus(), ChatStatus::none);
        QVERIFY(stale->isError());
        QCOMPARE(stale->message(), QStringLiteral("Something went wrong, please try again"));
    }

    // A child process is killed in the middle of an answer. The parent then opens the child's
    // store, checks what survived and lets a new engine repair it.
    void crashMidStreamKeepsTextAndIsRepaired()
    {
        const QByteArray first = ChatEngineFixture::piece("gpt-4", "Partial", false);
        // The pause of 60 s is longer than the 20 s the parent waits for "MID", so " rest" cannot
        // arrive before the kill.
        chat.streamScenario(first + ChatEngineFixture::piece("gpt-4", " rest", true), {int(first.size())},
                            60000);
        const QString path = chat.dir.filePath("crash/chat.sqlite");
        QProcess child;
        // The copy of the environment carries the fake's address, set in start(), so the child
        // talks to this process's fake.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CHAT_CRASH_STORE", path);
        child.setProcessEnvironment(environment);
        // Starts this same program; main() sees the variable and runs the child role instead of
        // the tests.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Output is collected over the polls, because "MID" may arrive in more than one read.
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput(), output.contains("MID")), 20000);
        ::kill(pid_t(child.processId()), SIGKILL);
        // The child has to be gone before the parent opens the same store file.
        QVERIFY(child.waitForFinished());

        PersistenceController store(path, KestruneModel::model());
        QString error;
        QVERIFY2(store.load(&error), qPrintable(error));
        const QList<AIDataChatSession *> sessions = store.viewContext()->fetch<AIDataChatSession>();
        QCOMPARE(sessions.size(), 1);
        AIDataChatSession *session = sessions.first();
        // The status still says receiving, since nothing could tidy up. This is how an interrupted
        // session looks at the next start.
        QCOMPARE(session->chatStatus(), ChatStatus::receiving);
        AIDataChatMessage *question = questionOf(session);
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("question"));
        QStringList texts;
        for (AIDataChatMessage *answer : question->anwsers())
            texts.append(answer->message());
        QVERIFY(texts.contains(QStringLiteral("Partial")));

        // The next start fails what was left open: the cut answer keeps its text and says it was interrupted.
        AIChatManage engine(&store, *chat.defaults,
                            AINetwork::serviceCompletionTransport(chat.streamQueue.get()));
        // Called without a session, so it covers the whole store. It is allowed because this new
        // engine has nothing running.
        engine.failPendingAnswers();
        // The repair has saved its own changes, so they would outlast another crash.
        QVERIFY(!store.viewContext()->hasChanges());
        QCOMPARE(session->chatStatus(), ChatStatus::none);
        const QString cut = QStringLiteral("Partial\r") + AIChatManage::tr("The answer was interrupted.");
        texts.clear();
        for (AIDataChatMessage *answer : question->anwsers()) {
            // The silent claude2 answer must be failed too, not just the one that was cut off.
            QVERIFY(answer->isError());
            texts.append(answer->message());
            if (answer->message() == cut)
                QCOMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
        }
        QVERIFY2(texts.contains(cut), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

int main(int argc, char **argv)
{
    // Created before the choice of role, because the child needs an event loop as much as the
    // tests do.
    QCoreApplication app(argc, argv);
    // Checked before the test object is made, so the child starts no fake service of its own.
    if (qEnvironmentVariableIsSet("CHAT_CRASH_STORE"))
        return runInterruptedChat();
    tst_ChatEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ChatEngine.moc"
