// Resident memory of all the program's processes (this one and every web engine process it started) while a
// hostile answer streams from the fake service through the chat engine into a real store file and a shown
// chat page, beside the same program answering a short question (the floor, run first):
//   longest_accepted  an answer of exactly the answer's text limit, in small events, then the end marker, in
//                     paragraphs of ten lines, and (the argument) as one-line paragraphs, one list, one code
//                     block and one paragraph: the chat page's cost follows the shape of the Markdown
//   past_the_limit    about 55 MB of small events, ended at the text limit
//   endless_event     one piece, then an event that never ends, ended at the event limit
// Sampled every 10 ms from the send until 10 s after the answer ended: peak_MiB (and over_floor_MiB, the
// peak less the floor's peak), at_end_MiB, after_10s_MiB (and its over_floor_MiB) and back_ms, how long after
// the end the memory first came back within 150 MiB of the floor's peak; program_peak_MiB and
// program_after_10s_MiB are this process alone (the rest is the web engine's). The figure is the sum of each
// process's resident set (shared libraries count once per process, the same in every run, so the
// differences hold). Run under X11:
//   tests/isolate --x11 build/bench/bench_answer_memory
// One process keeps what an earlier answer left, so run each answer beside the floor on its own, e.g.
//   --benchmark_filter='ShortQuestion|EndlessEvent' 
#include "PageTestHelpers.h"
#include "ProcessTree.h"
#include "TranscriptFixture.h"
#include "WebEngineBenchmark.h"

#include "Core/Chat/ChatStatus.h"
#include "Service/Stream/StreamParser.h"
#include "Views/Chat/Transcript/KSChatWebView.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include <unistd.h>

namespace {

constexpr qint64 kAfterEndMs = 10000;
constexpr double kTargetOverFloorMiB = 150;

std::unique_ptr<TranscriptFixture> fixture;
std::unique_ptr<QWidget> window;
KSChatWebView *view = nullptr;
AIDataChatPeople *bot = nullptr;
double floorPeakMiB = 0;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double residentMiB(const QList<qint64> &tree)
{
    qint64 bytes = 0;
    for (qint64 pid : tree) {
        const QList<QByteArray> fields = readAll(QStringLiteral("/proc/%1/statm").arg(pid)).split(' ');
        if (fields.size() > 1)
            bytes += fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
    }
    return double(bytes) / 1048576.0;
}

bool ensurePage()
{
    if (view)
        return true;
    fixture = std::make_unique<TranscriptFixture>();
    if (!fixture->start(false))
        return false;
    bot = fixture->bot(QStringLiteral("Writer"));
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new KSChatWebView(fixture->session(bot), false, bot, window.get());
    layout->addWidget(view);
    window->setGeometry(20, 40, 560, 700);
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 &&
           !runJs(ChatWebModel::mainWebModel(), QStringLiteral("typeof window.chatBridge === 'function'")).toBool())
        QTest::qWait(50);
    return clock.elapsed() < 30000;
}

void answer(benchmark::State &state, const QString &prompt, bool isFloor)
{
    if (!ensurePage()) {
        state.SkipWithError("the chat page did not load");
        return;
    }
    AIDataChatSession *session = fixture->session(bot);
    view->setSession(session);
    QTest::qWait(2000); // the page and the heaps settle
    for (auto _ : state) {
        QList<qint64> tree = processTreeOf(getpid());
        double peak = 0;
        double programPeak = 0;
        double atEnd = 0;
        double last = 0;
        qint64 backMs = -1;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer sinceEnd;
        QElapsedTimer treeAge;
        treeAge.start();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // The engine may start or end a process meanwhile.
            if (treeAge.elapsed() > 500) {
                tree = processTreeOf(getpid());
                treeAge.restart();
            }
            last = residentMiB(tree);
            peak = qMax(peak, last);
            programPeak = qMax(programPeak, residentMiB({getpid()}));
            if (sinceEnd.isValid() && backMs < 0 && !isFloor && last <= floorPeakMiB + kTargetOverFloorMiB)
                backMs = sinceEnd.elapsed();
        });
        sampler.start(10);
        fixture->chat.engine->send(fixture->chat.request(session, prompt, {bot}));
        while (clock.elapsed() < 120000 &&
               !(session->chatStatus() == ChatStatus::none &&
                 !fixture->chat.engine->currentSessions().contains(session->id()) && clock.elapsed() > 500))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        atEnd = last;
        sinceEnd.start();
        while (sinceEnd.elapsed() < kAfterEndMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        if (isFloor)
            floorPeakMiB = peak;
        state.counters["peak_MiB"] = peak;
        state.counters["program_peak_MiB"] = programPeak;
        state.counters["program_after_10s_MiB"] = residentMiB({getpid()});
        state.counters["at_end_MiB"] = atEnd;
        state.counters["after_10s_MiB"] = last;
        state.counters["answer_ms"] = double(clock.elapsed() - kAfterEndMs);
        if (!isFloor) {
            state.counters["peak_over_floor_MiB"] = peak - floorPeakMiB;
            state.counters["after_10s_over_floor_MiB"] = last - floorPeakMiB;
            state.counters["back_ms"] = double(backMs);
        }
        qsizetype longest = 0;
        for (const AIDataChatMessage *message : session->messages())
            longest = qMax(longest, message->message().size());
        state.counters["answer_chars"] = double(longest);
    }
}

void BM_ShortQuestion(benchmark::State &state)
{
    answer(state, QStringLiteral("Say hello"), true);
}
const char *const kShapes[] = {"", "lines", "list", "code", "paragraph"};

void BM_LongestAcceptedAnswer(benchmark::State &state)
{
    const QString shape = QLatin1String(kShapes[state.range(0)]);
    state.SetLabel(shape.isEmpty() ? "paragraphs of ten lines" : shape.toStdString());
    answer(state,
           QStringLiteral("fake:long-answer:%1").arg(AINetwork::StreamLimits().maxText)
               + (shape.isEmpty() ? QString() : QLatin1Char(':') + shape),
           false);
}
void BM_AnswerPastTheLimit(benchmark::State &state)
{
    answer(state, QStringLiteral("fake:long-answer:10000000"), false);
}
void BM_EndlessEvent(benchmark::State &state)
{
    answer(state, QStringLiteral("fake:endless-event"), false);
}

BENCHMARK(BM_ShortQuestion)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestAcceptedAnswer)->DenseRange(0, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerPastTheLimit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndlessEvent)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] {
        window.reset();
        ChatWebModel::releasePages();
        fixture.reset();
    });
}
