#include "../tests/Core/Chat/ChatEngineFixture.h"

#include "Core/Chat/AnswerRequest.h"
#include "Core/Chat/ChatStatus.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <functional>

// A long answer (20,000 pieces, about 120 KB) streamed from the fake service into a real store file. The
// wall time per piece includes the fake service's pacing (a chunk of 50 pieces every millisecond); the
// program's own share is its CPU time (the fake service is another process): per piece over the whole
// answer and over its first and last tenth, which shows whether a piece costs more as the answer grows.
// Also how long the main thread is kept busy (total and the longest stall).
namespace {
constexpr int kPieces = 20000;
constexpr int kPiecesPerChunk = 50;

double cpuMs(clockid_t clock)
{
    timespec spec{};
    clock_gettime(clock, &spec);
    return double(spec.tv_sec) * 1000.0 + double(spec.tv_nsec) / 1e6;
}
double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}
double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The program's CPU time, sampled every millisecond while the answer streams, with the answer's length then.
struct CpuByLength
{
    QList<qsizetype> lengths;
    QList<double> cpuMs;

    // CPU time per piece between two fractions of the final length.
    double usPerPiece(double from, double to) const
    {
        const qsizetype total = lengths.isEmpty() ? 0 : lengths.last();
        auto at = [&](double fraction) {
            qsizetype i = 0;
            while (i + 1 < lengths.size() && lengths.at(i) < qsizetype(fraction * double(total)))
                ++i;
            return i;
        };
        const qsizetype a = at(from);
        const qsizetype b = at(to);
        const double pieces = double(lengths.at(b) - lengths.at(a)) / double(total) * kPieces;
        return pieces > 0 ? (cpuMs.at(b) - cpuMs.at(a)) * 1000.0 / pieces : 0;
    }
};

// Ticks every millisecond on the main thread and keeps the longest gap beyond that and the gaps over 16 ms;
// `sample` runs on each tick.
class StallProbe
{
public:
    explicit StallProbe(std::function<void()> sample = {})
        : m_sample(std::move(sample))
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double stall = double(m_tick.nsecsElapsed()) / 1e6 - 1.0;
            maxMs = std::max(maxMs, stall);
            if (stall > 16.0)
                ++over16;
            if (m_sample)
                m_sample();
            m_tick.restart();
        });
        m_tick.start();
        m_timer.start();
    }

    double maxMs = 0;
    int over16 = 0;

private:
    std::function<void()> m_sample;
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
    double programCpuMs = 0;
    double wallMs = 0;
    double firstTenthUs = 0;
    double lastTenthUs = 0;
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chat.fake.reset();
        chat.streamScenario(body, splitAt, 1);
        AIDataChatSession *session = chat.session(bot);
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        const double cpuStart = threadCpuMs();
        const double programStart = processCpuMs();
        CpuByLength samples;
        QObject receiver;
        // The answer's length so far, read from the running request on the probe's ticks (no wake-ups of
        // its own).
        const auto sample = [&] {
            const auto running = chat.engine->cancelBlocks().constFind(session->id());
            if (running == chat.engine->cancelBlocks().cend() || running->isEmpty() ||
                running->first()->values().isEmpty())
                return;
            const qsizetype length = running->first()->values().first().text.size();
            if (samples.lengths.isEmpty() || length != samples.lengths.last()) {
                samples.lengths.append(length);
                samples.cpuMs.append(processCpuMs());
            }
        };
        // Every save of the answers merges into the view context once.
        QObject::connect(chat.view(), &ManagedObjectContext::didMergeChanges, &receiver, [&] { ++merges; });
        auto probe = std::make_unique<StallProbe>(sample);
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
        programCpuMs += processCpuMs() - programStart;
        wallMs += double(wall.nsecsElapsed()) / 1e6;
        if (!finished || samples.lengths.size() < 2) {
            state.SkipWithError("the answer did not finish");
            return;
        }
        firstTenthUs += samples.usPerPiece(0.0, 0.1);
        lastTenthUs += samples.usPerPiece(0.9, 1.0);
    }
    const double runs = double(state.iterations());
    state.counters["wall_us_per_piece"] = wallMs * 1000.0 / runs / kPieces;
    state.counters["program_cpu_us_per_piece"] = programCpuMs * 1000.0 / runs / kPieces;
    state.counters["program_first_tenth_us"] = firstTenthUs / runs;
    state.counters["program_last_tenth_us"] = lastTenthUs / runs;
    state.counters["store_saves"] = merges / runs;
    state.counters["main_cpu_ms"] = mainCpuMs / runs;
    state.counters["main_max_stall_ms"] = maxStallMs;
    state.counters["main_stalls_over_16ms"] = stallsOver16 / runs;
    state.counters["idle_max_stall_ms"] = idleStallMs;
    state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_ChatStreamIntoStore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
