// Switching the chat page to a stored session of 2,000 messages, on the native side (page calls are
// written as the script the page would get, and go nowhere): the records built and "initMessage" handed
// over; and the whole switch, with the messages read from the store.
// Run: QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orbel.*.debug=false" build/bench/bench_transcript
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/KestruneModel.h"
#include "WebPage/Transcript/ChatTranscript.h"

#include "SampleAnswer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int sessionMessages = 2000;

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<PersistenceController> store;
    AIDataChatPeople *bot = nullptr;
    ObjectId shortSession;
    ObjectId longSession;

    // One store file, written once for all runs.
    Store()
    {
        open();
        ManagedObjectContext *view = store->viewContext();
        bot = view->insert<AIDataChatPeople>();
        bot->setId(QStringLiteral("bot-1"));
        bot->setName(QStringLiteral("Writer"));
        bot->setChatModel(QStringLiteral("gpt-4"));
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::gpt4Bot));
        bot->setAvatar(AvatarObj::name(QStringLiteral("logo_gpt4")));
        auto *shortOne = AIDataContact::createSession(view, bot);
        auto *longOne = AIDataContact::createSession(view, bot);
        AIDataChatMessage *question = nullptr;
        for (int i = 0; i < sessionMessages; ++i) {
            auto *message = view->insert<AIDataChatMessage>();
            const bool asks = i % 2 == 0;
            message->setId(QStringLiteral("m%1").arg(i));
            message->setSourceType(
                ChatSourceObj(asks ? ChatSourceObj::SourceType::me : ChatSourceObj::SourceType::other));
            message->setMessage(asks ? QStringLiteral("Question %1: how do I group a list of records by one "
                                                      "of their fields and keep the groups in order?")
                                           .arg(i)
                                     : sampleAnswer);
            message->setChatStatus(QStringLiteral("receiveComplete"));
            message->setCreationTime(1700000000 + i);
            message->setSession(longOne);
            if (asks) {
                question = message;
            } else {
                message->setRelatedRecipient(bot);
                message->setAskMessage(question);
            }
        }
        longOne->setRecentMsgIds(QStringLiteral("[\"m%1\"]").arg(sessionMessages - 1));
        view->saveData();
        shortSession = shortOne->objectID();
        longSession = longOne->objectID();
    }

    // A fresh view context: nothing of the store is loaded yet.
    void open()
    {
        store = std::make_unique<PersistenceController>(dir.filePath(QStringLiteral("bench.sqlite")),
                                                        KestruneModel::model());
        QString error;
        if (!store->load(&error))
            qFatal("%s", qPrintable(error));
    }

    AIDataChatSession *session(const ObjectId &id)
    {
        return store->viewContext()->object<AIDataChatSession>(id);
    }
};

Store &sharedStore()
{
    static Store store;
    return store;
}

// What the page would be handed: the call's script text.
void writeCallsAsScripts()
{
    ChatWebModel::setBridgeWriter(
        [](bool, const ChatBridgeCall &call) { benchmark::DoNotOptimize(call.script()); });
}

// The records of the shown session built and "initMessage" written (what the page's "init" costs too).
void BM_InitMessageOfLongSession(benchmark::State &state)
{
    writeCallsAsScripts();
    Store &store = sharedStore();
    ChatTranscript transcript(store.session(store.longSession), false, store.bot);
    transcript.appear();
    for (auto _ : state)
        transcript.initPage();
    state.counters["messages"] = double(transcript.messages().size());
}

// The whole switch; the session's messages are in memory already (the user has seen them this run).
void BM_SwitchToLongSession(benchmark::State &state)
{
    writeCallsAsScripts();
    Store &store = sharedStore();
    ChatTranscript transcript(store.session(store.shortSession), false,
                              store.session(store.shortSession)->chatRecipient());
    transcript.appear();
    for (auto _ : state) {
        transcript.setSession(store.session(store.longSession));
        state.PauseTiming();
        transcript.setSession(store.session(store.shortSession));
        state.ResumeTiming();
    }
}

// First look at the session in this run: every message is read from the file.
void BM_SwitchToLongSessionCold(benchmark::State &state)
{
    writeCallsAsScripts();
    Store &store = sharedStore();
    for (auto _ : state) {
        state.PauseTiming();
        store.open();
        auto transcript = std::make_unique<ChatTranscript>(
            store.session(store.shortSession), false, store.session(store.shortSession)->chatRecipient());
        transcript->appear();
        state.ResumeTiming();
        transcript->setSession(store.session(store.longSession));
        state.PauseTiming();
        transcript.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_InitMessageOfLongSession)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToLongSession)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToLongSessionCold)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
