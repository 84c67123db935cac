// Opening a chat in the main window's chat screen with the page already loaded: from building KSChatView
// for a stored session of 2,000 messages (the page gets the newest 50) to the page's next painted frame
// after "initMessage", beside the time to the hand-over; the floor is the same for an empty session. The
// frame is asked for right behind the call and timed in the page against the wall clock the iteration
// started on, so reading it back (behind whatever the page does next) adds nothing.
// Run: QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orbel.*.debug=false" build/bench/bench_chatview, or
// under X11 (tests/isolate --x11) for a real server.
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Chat/KSChatView.h"
#include "Models/Home/ChatRightData.h"
#include "PaintWatch.h"
#include "SampleAnswer.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/WebModel.h"
#include "ChatPageFixture.h"
#include "WebEngineBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {
constexpr int sessionMessages = 2000;

struct Surroundings
{
    QTemporaryDir dir;
    PersistenceController store{dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model()};
    ChatRightData rightData;
    AIDataChatPeople *bot = nullptr;
    AIDataChatSession *session = nullptr;
    AIDataChatSession *empty = nullptr;
    const QElapsedTimer *clock = nullptr;
    qint64 initSentAt = -1;
    double startedAt = 0; // the iteration's start on the wall clock, ms

    Surroundings()
    {
        QString error;
        if (!store.load(&error))
            qFatal("%s", qPrintable(error));
        ManagedObjectContext *view = store.viewContext();
        bot = view->insert<AIDataChatPeople>();
        bot->setId(QStringLiteral("bot-1"));
        bot->setName(QStringLiteral("Writer"));
        bot->setChatModel(QStringLiteral("gpt-4"));
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::gpt4Bot));
        session = AIDataContact::createSession(view, bot);
        for (int i = 0; i < sessionMessages; ++i) {
            auto *message = view->insert<AIDataChatMessage>();
            const bool asks = i % 2 == 0;
            message->setId(QStringLiteral("m%1").arg(i));
            message->setSourceType(
                ChatSourceObj(asks ? ChatSourceObj::SourceType::me : ChatSourceObj::SourceType::other));
            message->setMessage(asks
                                    ? QStringLiteral("Question %1: how do I group records by a field?").arg(i)
                                    : sampleAnswer);
            message->setChatStatus(QStringLiteral("receiveComplete"));
            message->setCreationTime(1700000000 + i);
            message->setSession(session);
            if (!asks)
                message->setRelatedRecipient(bot);
        }
        view->saveData();
        empty = AIDataContact::createSession(view, bot);
        view->saveData();
        // Every call still reaches the page; "initMessage" is noted on its way.
        ChatWebModel::setBridgeWriter([this](bool isOrbel, const ChatBridgeCall &call) {
            WebModel *page = isOrbel ? ChatWebModel::sideBarWebModel() : ChatWebModel::mainWebModel();
            page->callChatBridge(call);
            if (call.name() == ChatBridgeCall::Name::InitMessage && page->isPageReady() && clock &&
                initSentAt < 0) {
                initSentAt = clock->nsecsElapsed();
                watchPageFrame(*page,
                               QStringLiteral("(%1 - performance.timeOrigin)").arg(startedAt, 0, 'f', 3));
            }
        });
    }

    std::unique_ptr<KSChatView> chatView(AIDataChatSession *shown)
    {
        auto view = std::make_unique<KSChatView>(nullptr, nullptr, shown, bot, nullptr, &rightData);
        view->resize(1086 - 308, 700);
        return view;
    }
};

void openChat(benchmark::State &state, bool emptySession)
{
    Surroundings around;
    // The page is loaded once by a first chat screen, as the main window has it before a chat is opened.
    {
        auto first = around.chatView(around.session);
        first->show();
        QElapsedTimer waited;
        waited.start();
        while (!ChatWebModel::mainWebModel()->isPageReady() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!ChatWebModel::mainWebModel()->isPageReady()) {
            state.SkipWithError("the page did not load");
            return;
        }
    }
    QCoreApplication::processEvents();
    QList<double> handOvers;
    for (auto _ : state) {
        around.startedAt =
            std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        QElapsedTimer clock;
        PaintWatch watch;
        around.clock = &clock;
        around.initSentAt = -1;
        clock.start();
        auto view = around.chatView(emptySession ? around.empty : around.session);
        view->installEventFilter(&watch);
        view->show();
        while ((!watch.painted || around.initSentAt < 0) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!watch.painted || around.initSentAt < 0) {
            state.SkipWithError("no paint or no initMessage");
            return;
        }
        handOvers.append(double(around.initSentAt) / 1e6);
        const double frame = readPageFrame(*ChatWebModel::mainWebModel());
        if (frame < 0) {
            state.SkipWithError("no page frame");
            return;
        }
        state.SetIterationTime(frame / 1000.0);
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(handOvers.begin(), handOvers.end());
    state.counters["hand_over_median_ms"] = handOvers.isEmpty() ? 0 : handOvers.at(handOvers.size() / 2);
    around.clock = nullptr;
}

void BM_FloorOpenEmptyChat(benchmark::State &state)
{
    openChat(state, true);
}
void BM_OpenChatWithLoadedPage(benchmark::State &state)
{
    openChat(state, false);
}
} // namespace

BENCHMARK(BM_FloorOpenEmptyChat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenChatWithLoadedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] {
        ChatWebModel::setBridgeWriter({});
        ChatWebModel::releasePages();
    });
}
