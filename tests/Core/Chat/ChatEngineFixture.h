/*
 * Builds a chat engine over a temporary store, settings files and a stream queue, and offers
 * helpers that insert entities, script streamed answers and read back request bodies. Call start()
 * first: it launches the fake, publishes its address and hands over to openStore(), which creates
 * the engine and its actions. A test then inserts bots, perhaps a group, and a session, queues a
 * scenario, sends a request and looks at the stored messages or at completionBodies(). The
 * entities share one view context, so rows stay in the store from one test to the next.
 */
#pragma once

#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ChatActions.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/KestruneModel.h"
#include "Service/Stream/ServiceCompletionTransport.h"
#include "FakeServiceProcess.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

// A chat engine on a real store file, streaming from the fake service; used by
// the engine's tests and its benchmark. The service address is read once per
// process, so one fixture serves a whole program.
class ChatEngineFixture
{
public:
    bool start()
    {
        if (!dir.isValid() || !fake.start())
            return false;
        // Set before openStore() creates the transport, so the address is in place before the
        // engine sends a request.
        qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
        defaults = std::make_unique<UserDefaultHelper>(dir.filePath(QStringLiteral("std.ini")),
                                                       dir.filePath(QStringLiteral("group.ini")));
        streamQueue = std::make_unique<SerialQueue>(QStringLiteral("AppContext.queue"));
        return openStore();
    }

    // Can run again to reopen the same file. On a failed load it returns false and leaves engine
    // and actions null.
    bool openStore()
    {
        // Users go before what they use: actions refers to the engine, and the engine holds a
        // plain pointer to the store that is replaced below.
        actions.reset();
        engine.reset();
        store = std::make_unique<PersistenceController>(storePath(), KestruneModel::model());
        QString error;
        if (!store->load(&error)) {
            qWarning() << error;
            return false;
        }
        engine = std::make_unique<AIChatManage>(store.get(), *defaults,
                                                AINetwork::serviceCompletionTransport(streamQueue.get()));
        actions = std::make_unique<ChatActions>(*engine);
        return true;
    }

    QString storePath() const { return dir.filePath(QStringLiteral("chat.sqlite")); }
    ManagedObjectContext *view() const { return store->viewContext(); }

    // Inserts without saving; session() saves the bot together with its own row.
    AIDataChatPeople *bot(const QString &model, const QString &prompt = QString())
    {
        auto *bot = view()->insert<AIDataChatPeople>();
        bot->setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
        bot->setChatModel(model);
        bot->setPrompt(prompt);
        return bot;
    }

    // The first member becomes the default robot, so it needs its id before this call. An empty
    // list leaves the default unset.
    AIDataChatGroup *group(const QList<AIDataChatPeople *> &members)
    {
        auto *group = view()->insert<AIDataChatGroup>();
        group->setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
        for (AIDataChatPeople *member : members)
            group->addPeopleObject(member);
        if (!members.isEmpty())
            group->setDefaultRobotId(members.first()->id());
        return group;
    }

    // Call this last: its save also writes the bots and groups waiting in the shared view context.
    // The recipient may be null.
    AIDataChatSession *session(AIDataContact *recipient)
    {
        auto *session = view()->insert<AIDataChatSession>();
        session->setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
        session->setChatRecipient(recipient);
        view()->saveData();
        return session;
    }

    AIChatManage::Send request(AIDataChatSession *session, const QString &text,
                               const QList<AIDataChatPeople *> &recipients)
    {
        AIChatManage::Send send;
        send.text = text;
        send.session = session;
        send.chatRecipient = recipients;
        return send;
    }

    // The fake logs a body as text, so it is parsed again here. A body that is not a JSON object
    // gives an empty object, which keeps one entry per request.
    QList<QJsonObject> completionBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonObject &request : fake.requestsTo(QStringLiteral("/v1/completion/text")))
            bodies.append(
                QJsonDocument::fromJson(request.value(QLatin1String("body")).toString().toUtf8()).object());
        return bodies;
    }

    // One event of a streamed answer.
    static QByteArray event(const QJsonObject &data, int code = 0)
    {
        // A non-zero code makes an error event: data becomes null and msg "busy", so event({},
        // 1101) carries no answer text.
        const QJsonObject envelope{
            {QStringLiteral("code"), code},
            {QStringLiteral("data"), code ? QJsonValue() : QJsonValue(data)},
            {QStringLiteral("msg"), code ? QStringLiteral("busy") : QStringLiteral("success")}};
        // The blank line ends the event. Compact JSON keeps the payload on one data line.
        return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
    }
    // The text is an increment, not the whole answer so far. The message id follows from the
    // model: "gpt-4" gives "mid-gpt-4".
    static QByteArray piece(const QString &model, const QString &text, bool done,
                            const QString &reqId = "req-1")
    {
        return event({{QStringLiteral("text"), text},
                      {QStringLiteral("cid"), QStringLiteral("cid-1")},
                      {QStringLiteral("message_id"), QStringLiteral("mid-") + model},
                      {QStringLiteral("req_message_id"), reqId},
                      {QStringLiteral("chat_model"), model},
                      {QStringLiteral("done"), done}});
    }
    // A scenario for the next completion request that answers `body`, cut at
    // `splitAt` with pauses.
    void streamScenario(const QByteArray &body, const QList<int> &splitAt = {}, int chunkDelayMs = 0,
                        int delayMs = 0)
    {
        QJsonArray offsets;
        for (int offset : splitAt)
            offsets.append(offset);
        // With times at 1 the body serves one request, and a later send in the same test gets
        // another answer.
        fake.addScenario({{QStringLiteral("path"), QStringLiteral("/v1/completion/text")},
                          {QStringLiteral("times"), 1},
                          {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Content-Type"),
                                                                   QStringLiteral("text/event-stream")}}},
                          {QStringLiteral("body"), QString::fromUtf8(body)},
                          {QStringLiteral("split_at"), offsets},
                          {QStringLiteral("chunk_delay_ms"), chunkDelayMs},
                          {QStringLiteral("delay_ms"), delayMs}});
    }

    // Members are destroyed in reverse order, so actions and engine go before the store and the
    // queue they use, and the folder is removed last.
    QTemporaryDir dir;
    FakeServiceProcess fake;
    std::unique_ptr<UserDefaultHelper> defaults;
    std::unique_ptr<SerialQueue> streamQueue;
    std::unique_ptr<PersistenceController> store;
    std::unique_ptr<AIChatManage> engine;
    std::unique_ptr<ChatActions> actions;
};
