// The bots tab's Discover page: from a 200-entry directory reply to the grid's first paint (the reply
// applied, the chips and the grid's entries made, the cards in view painted). Target: under 50 ms.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_discover
#include "PaintWatch.h"

#include "FakeServiceProcess.h"
#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Bots/AIRobotCandidateView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QTemporaryDir>

namespace {
// Used for both the list's length and the pager's total, while page_size is a separate literal
// 200: a count of 201 would make the pager announce more than one page.
constexpr int kEntries = 200;

QByteArray directoryReply()
{
    // Handed out by i % 5, so each string goes to 40 of the 200 entries (entry 7 gets index 2,
    // "Life"); two of them hold a comma-separated pair.
    const QStringList categories{"Writing", "Coding, Writing", "Life", "Study, Work", "Fun"};
    QJsonArray list;
    for (int i = 0; i < kEntries; ++i) {
        list.append(
            QJsonObject{{"bot_id", 10000 + i},
                        {"local_id", 1 + i},
                        {"creator", 0},
                        {"name", QStringLiteral("Directory bot %1").arg(i)},
                        {"prompt", QStringLiteral("You are bot %1.").arg(i)},
                        {"gender", 0},
                        {"category", categories.at(i % categories.size())},
                        {"avatar", "avatar_default"},
                        {"signature", QStringLiteral("A helper for everything that number %1 knows, in "
                                                     "three lines at most, cut at the tail when longer.")
                                          .arg(i)},
                        {"bot_type", 1},
                        {"first_command", ""},
                        {"greeting", "Hello"},
                        {"update_time", 1700000000000LL},
                        {"create_time", 1690000000000LL}});
    }
    const QJsonObject pager{{"total", kEntries}, {"page_size", 200}, {"page", 1}};
    return QJsonDocument(
               QJsonObject{{"code", 0}, {"msg", ""}, {"data", QJsonObject{{"pager", pager}, {"List", list}}}})
        .toJson(QJsonDocument::Compact);
}

// Times one fresh page per iteration, from handing over the decoded reply until the watch on the
// grid's viewport sees a paint; building and deleting the page are kept off the clock.
void BM_ReplyToFirstPaint(benchmark::State &state)
{
    // The page's own request on show goes to a fake that answers late, so only the reply given here counts.
    FakeServiceProcess fake;
    if (!fake.start()) {
        state.SkipWithError("fake service not started");
        return;
    }
    qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
    // The 60 s delay far outlasts the 5 s limit on the paint wait below.
    fake.addScenario({{"path", "/v1/bots/find"}, {"delay_ms", 60000}, {"code", 0}});
    // Declared before the store, so the folder is removed only after the store using its database
    // file is destroyed.
    QTemporaryDir dir;
    PersistenceController store(dir.filePath(QStringLiteral("bench.sqlite")), KestruneModel::model());
    if (!store.load(nullptr)) {
        state.SkipWithError("store not set up");
        return;
    }
    // Decoded once ahead of the loop, so JSON parsing is not in the figure.
    const auto envelope =
        AINetwork::ResultNoDataModal<AINetwork::SystemRobots::ResultModel>::fromJson(directoryReply());
    if (!envelope) {
        state.SkipWithError("reply not decoded");
        return;
    }
    const AIRobotCandidateViewModel::Reply reply(*envelope);
    for (auto _ : state) {
        state.PauseTiming();
        auto *page = new AIRobotCandidateView(store.viewContext());
        page->resize(700, 600);
        page->show();
        // Handles the events of showing the page before the watch is installed, so that a paint of
        // the still unfilled grid does not end the wait.
        QCoreApplication::processEvents();
        PaintWatch watch;
        page->grid()->viewport()->installEventFilter(&watch);
        state.ResumeTiming();
        page->model()->handleCandidatesReply(reply);
        QElapsedTimer waited;
        waited.start();
        // Painting happens in the event loop, so events must be pumped here; the limit turns a
        // missing paint into an error instead of a hang.
        while (!watch.painted && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        state.PauseTiming();
        const bool painted = watch.painted;
        delete page;
        // The timer must run again before the loop comes round, as the next PauseTiming or the end
        // of the run stops it.
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the grid was not painted");
            return;
        }
    }
}

BENCHMARK(BM_ReplyToFirstPaint)->Unit(benchmark::kMillisecond);
} // namespace
