#include "../tests/App/ChatManage/ChatEngineFixture.h"

#include "App/ChatManage/ChatStatus.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <ctime>

// A long answer streamed from the fake service into a real store file: the time
// per piece from the socket to the committed row, and how long the main thread
// is kept busy (total and the longest stall).
namespace {
constexpr int kPieces = 20000;
constexpr int kPiecesPerChunk = 50;

double threadCpuMs()
{
    timespec spec{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spec);
    return double(spec.tv_sec) * 1000.0 + double(spec.tv_nsec) / 1e6;
}

// Ticks every millisecond on the main thread and keeps the longest gap beyond that and the gaps over 16 ms.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double stall = double(m_tick.nsecsElapsed()) / 1e6 - 1.0;
            maxMs = std::max(maxMs, stall);
            if (stall > 16.0)
                ++over16;
            m_tick.restart();
        });
        m_tick.start();
        m_timer.start();
    }

    double maxMs = 0;
    int over16 = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
};

QByteArray longAnswer(QList<int> *splitAt)
{
    QByteArray body;
    for (int i = 0; i < kPieces; ++i) {
        body += ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("w%1 ").arg(i),
                                         i + 1 == kPieces);
        if ((i + 1) % kPiecesPerChunk == 0)
            splitAt->append(int(body.size()));
    }
    return body + "data:[DONE]\n\n";
}
} // namespace

static void BM_ChatStreamIntoStore(benchmark::State &state)
{
    ChatEngineFixture chat;
    if (!chat.start()) {
        state.SkipWithError("the fake service or the store did not start");
        return;
    }
    QList<int> splitAt;
    const QByteArray body = longAnswer(&splitAt);
    AIDataChatPeople *bot = chat.bot(QStringLiteral("gpt-4"));
    // The same probe on an idle main thread: what the machine itself adds.
    double idleStallMs = 0;
    {
        StallProbe idle;
        QTest::qWait(500);
        idleStallMs = idle.maxMs;
    }
    double maxStallMs = 0;
    int stallsOver16 = 0;
    double mainCpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chat.fake.reset();
        chat.streamScenario(body, splitAt, 1);
        AIDataChatSession *session = chat.session(bot);
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        const double cpuStart = threadCpuMs();
        auto probe = std::make_unique<StallProbe>();
        chat.engine->send(chat.request(session, QStringLiteral("long"), {bot}));
        const bool finished = QTest::qWaitFor(
            [&] {
                return session->chatStatus() == ChatStatus::none &&
                       !chat.engine->currentSessions().contains(session->id());
            },
            120000);
        maxStallMs = std::max(maxStallMs, probe->maxMs);
        stallsOver16 += probe->over16;
        probe.reset();
        mainCpuMs += threadCpuMs() - cpuStart;
        wallMs += double(wall.nsecsElapsed()) / 1e6;
        if (!finished) {
            state.SkipWithError("the answer did not finish");
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["us_per_piece"] = wallMs * 1000.0 / runs / kPieces;
    state.counters["main_cpu_ms"] = mainCpuMs / runs;
    state.counters["main_max_stall_ms"] = maxStallMs;
    state.counters["main_stalls_over_16ms"] = stallsOver16 / runs;
    state.counters["idle_max_stall_ms"] = idleStallMs;
    state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_ChatStreamIntoStore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
