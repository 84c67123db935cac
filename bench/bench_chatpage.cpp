// The chat page under a streaming answer, with 200 messages (about 100 KB of Markdown) on the page: time
// from an "updateMessages" call to the page's next painted frame and to the web view's repaint (what the
// user sees), besides the page's own work and the round trip of the call. Each call lands at a random point
// of the display's beat, as streamed pieces do, so the wait for the next frame is sampled over a whole beat.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_chatpage
#include "ChatPageFixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

std::unique_ptr<BenchPage> sharedPage;

BenchPage &page()
{
    if (!sharedPage)
        sharedPage = std::make_unique<BenchPage>(QSize(900, 800));
    return *sharedPage;
}

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qsizetype(fraction * double(values.size() - 1))];
}

// `all` false: the update carries the tracked newest messages (question and growing answer), as the
// transcript view sends them; true: every message of the transcript. The last answer grows evenly from
// nothing to 100 KB over the iterations; the first and last tenth show whether an update's cost follows
// the answer's length.
void streamingUpdate(benchmark::State &state, bool all)
{
    BenchPage &p = page();
    if (!p.ready) {
        state.SkipWithError("the page did not load");
        return;
    }
    QList<ChatMessageRecord> records = transcript();
    p.callAndWait(ChatBridgeCall::initMessage(records, QStringList{QStringLiteral("a99")}, QString(),
                                              QStringLiteral("s")));
    QString growing;
    while (growing.size() < 100000)
        growing += sampleAnswer;
    growing.truncate(100000);
    const qint64 steps = state.max_iterations;
    qint64 step = 0;
    QList<double> inPage;
    QList<double> frames;
    QList<double> repaints;
    QList<double> roundTrips;
    QList<double> building;
    for (auto _ : state) {
        ++step;
        records.last().content = growing.left(qsizetype(growing.size() * step / steps));
        records.last().isProcessing = true;
        const QList<ChatMessageRecord> sent = all ? records : records.mid(records.size() - 2);
        BenchPage::waitRandomBeatPhase();
        const auto start = std::chrono::steady_clock::now();
        const ChatBridgeCall call =
            ChatBridgeCall::updateMessages(sent, {QStringLiteral("a99")}, QStringLiteral("s"));
        const BenchPage::ToScreen times = p.callToScreen(call);
        inPage.append(times.inPage);
        frames.append(times.pageFrame);
        repaints.append(times.repaint);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        roundTrips.append(seconds * 1000.0);
        // What the benchmark reports: from the call to the view's repaint.
        state.SetIterationTime(times.repaint > 0 ? times.repaint / 1000.0 : seconds);
        // The program's share of the round trip: the call and its script, built once more apart.
        state.PauseTiming();
        const auto built = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            ChatBridgeCall::updateMessages(sent, {QStringLiteral("a99")}, QStringLiteral("s")).script());
        building.append(std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count() *
                        1000.0);
        state.ResumeTiming();
    }
    // Medians: the machine's other work shows up as outliers in single updates.
    const qsizetype tenth = qMax<qsizetype>(1, roundTrips.size() / 10);
    state.counters["frame_median_ms"] = percentile(frames, 0.5);
    state.counters["frame_p90_ms"] = percentile(frames, 0.9);
    state.counters["repaint_median_ms"] = percentile(repaints, 0.5);
    state.counters["repaint_p90_ms"] = percentile(repaints, 0.9);
    state.counters["round_trip_median_ms"] = percentile(roundTrips, 0.5);
    state.counters["first_tenth_ms"] = percentile(roundTrips.mid(0, tenth), 0.5);
    state.counters["last_tenth_ms"] = percentile(roundTrips.mid(roundTrips.size() - tenth), 0.5);
    state.counters["in_page_first_tenth_ms"] = percentile(inPage.mid(0, tenth), 0.5);
    state.counters["in_page_last_tenth_ms"] = percentile(inPage.mid(inPage.size() - tenth), 0.5);
    state.counters["build_median_ms"] = percentile(building, 0.5);
}

// The floor: the same page and path for a change of one short question, so what is left above it is the
// transcript's own cost.
void BM_FloorOneShortMessage(benchmark::State &state)
{
    BenchPage &p = page();
    if (!p.ready) {
        state.SkipWithError("the page did not load");
        return;
    }
    QList<ChatMessageRecord> records = transcript();
    p.callAndWait(ChatBridgeCall::initMessage(records, QStringList{QStringLiteral("a99")}, QString(),
                                              QStringLiteral("s")));
    ChatMessageRecord asked = records.at(records.size() - 2);
    QList<double> frames;
    QList<double> repaints;
    int step = 0;
    for (auto _ : state) {
        asked.content = QStringLiteral("Question %1").arg(++step);
        BenchPage::waitRandomBeatPhase();
        const BenchPage::ToScreen times =
            p.callToScreen(ChatBridgeCall::updateMessages({asked}, {QStringLiteral("a99")}, QStringLiteral("s")));
        frames.append(times.pageFrame);
        repaints.append(times.repaint);
        state.SetIterationTime(qMax(0.0, times.repaint) / 1000.0);
    }
    state.counters["frame_median_ms"] = percentile(frames, 0.5);
    state.counters["frame_p90_ms"] = percentile(frames, 0.9);
    state.counters["repaint_median_ms"] = percentile(repaints, 0.5);
    state.counters["repaint_p90_ms"] = percentile(repaints, 0.9);
}

void BM_UpdateTrackedMessages(benchmark::State &state)
{
    streamingUpdate(state, false);
}
void BM_UpdateWholeTranscript(benchmark::State &state)
{
    streamingUpdate(state, true);
}

// Frame gaps while the transcript scrolls 40 px a frame: in the page (requestAnimationFrame) and where
// the program paints the web view (the frames the user sees).
class PaintClock : public QObject
{
public:
    explicit PaintClock(QWidget *view)
        : m_view(view)
    {
        qApp->installEventFilter(this);
        m_clock.start();
    }
    ~PaintClock() override { qApp->removeEventFilter(this); }
    QList<double> gaps() const
    {
        QList<double> result;
        for (qsizetype i = 1; i < m_paints.size(); ++i)
            result.append(m_paints[i] - m_paints[i - 1]);
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && m_view->isAncestorOf(widget))
            m_paints.append(double(m_clock.nsecsElapsed()) / 1e6);
        return false;
    }

private:
    QWidget *m_view;
    QElapsedTimer m_clock;
    QList<double> m_paints;
};

void BM_ScrollTranscript(benchmark::State &state)
{
    BenchPage &p = page();
    if (!p.ready) {
        state.SkipWithError("the page did not load");
        return;
    }
    p.callAndWait(ChatBridgeCall::initMessage(transcript(), {}, QString(), QStringLiteral("s")));
    QList<double> pageGaps;
    QList<double> paintGaps;
    for (auto _ : state) {
        PaintClock paints(p.model.web());
        QString frames;
        QEventLoop loop;
        p.model.runJavaScript(
            QStringLiteral("window.scrollTo(0, 0); window.__frames = null; (() => { const times = []; "
                           "const step = t => { times.push(t); window.scrollBy(0, 40); "
                           "if (times.length < 150) requestAnimationFrame(step); "
                           "else window.__frames = times.slice(1).map((v, i) => v - times[i]).join(','); }; "
                           "requestAnimationFrame(step); })(); true"),
            [&loop](const QVariant &) { loop.quit(); });
        loop.exec();
        QElapsedTimer clock;
        clock.start();
        while (frames.isEmpty() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QEventLoop read;
            p.model.runJavaScript(QStringLiteral("window.__frames"), [&read, &frames](const QVariant &value) {
                frames = value.toString();
                read.quit();
            });
            read.exec();
        }
        for (const QString &gap : frames.split(QLatin1Char(','), Qt::SkipEmptyParts))
            pageGaps.append(gap.toDouble());
        paintGaps += paints.gaps();
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
    }
    state.counters["page_frame_median_ms"] = percentile(pageGaps, 0.5);
    state.counters["page_frame_p95_ms"] = percentile(pageGaps, 0.95);
    state.counters["paint_median_ms"] = percentile(paintGaps, 0.5);
    state.counters["paint_p95_ms"] = percentile(paintGaps, 0.95);
    state.counters["paint_max_ms"] = percentile(paintGaps, 1.0);
}

BENCHMARK(BM_FloorOneShortMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_UpdateTrackedMessages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_UpdateWholeTranscript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ScrollTranscript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] { sharedPage.reset(); });
}
