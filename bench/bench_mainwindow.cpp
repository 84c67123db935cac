// From showMainWindow to the main window's first paint, on a returning user's store of 1,000 conversations
// and 19,000 messages (BenchStore.h): the first build (home view, both tabs, the chats column and the chat
// pane showing the newest conversation, whose chat screen loads the chat page), and a hidden window shown
// again. The page is loaded by the chat screen; its load must finish after the first paint ("page after
// paint" = 1), never hold it up. Floor: an empty top-level widget of the same size, from show() to its
// first paint (BM_FloorEmptyWindow); the ratio is the first build's median over the floor's.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_mainwindow, or under X11 (xvfb-run) for a real server.
#include "BenchStore.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "PaintWatch.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Chat/Transcript/KSWebView.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/MainWindowManager.h"
#include "WebEngineBenchmark.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {
// The 1× store, its user's newest conversation chosen on the chats tab.
struct Surroundings
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("settings.conf"))};
    const bool copied =
        BenchStore::copyTo(dir.filePath(QStringLiteral("store.sqlite")), 1, QStringLiteral("bench-user"));
    PersistenceController store{dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model()};
    ListViewSelectDispatch dispatch;
    qint64 pageLoadedAt = -1;
    const QElapsedTimer *clock = nullptr;

    Surroundings()
    {
        QString error;
        if (!copied || !store.load(&error))
            qFatal("no bench store: %s", qPrintable(error));
        settings.setValue(SettingsKeys::guideViewKey, true);
        settings.setValue(SettingsKeys::whatsNewViewKey, true);
        ManagedObjectContext *context = store.viewContext();
        const QList<AIDataChatPeople *> bots =
            context->fetch<AIDataChatPeople>({}, {{QStringLiteral("recentChatTime"), false}});
        if (bots.isEmpty())
            qFatal("the bench store has no bots");
        dispatch.select(bots.first(), TabIndex::chat);
        // The chat screen's page, made when the pane shows the conversation.
        HomeViewSeams::shared().chatView = [this](const HomeViewSeams::ChatViewRequest &, QWidget *parent) {
            auto *model = new WebModel;
            auto *view = new KSWebView(model, PageAddress::pageUrl(), parent);
            model->setParent(view);
            QObject::connect(model, &WebModel::loadStateChanged, view, [this](WebModel::LoadState state) {
                if (state == WebModel::LoadState::Success && pageLoadedAt < 0)
                    pageLoadedAt = clock->nsecsElapsed();
            });
            return view;
        };
    }

    std::unique_ptr<MainWindowManager> manager()
    {
        MainWindowManager::Environment environment;
        environment.settings = &settings;
        environment.store = &store;
        environment.dispatch = &dispatch;
        return std::make_unique<MainWindowManager>(std::move(environment));
    }
};

// Runs the event loop until the watch saw a paint; the time on `clock` then (nanoseconds), or -1 after 5 s.
qint64 waitForPaint(const PaintWatch &watch, const QElapsedTimer &clock)
{
    while (!watch.painted && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return watch.painted ? clock.nsecsElapsed() : -1;
}

void BM_FirstBuild(benchmark::State &state)
{
    Surroundings around;
    int pageAfterPaint = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        PaintWatch watch;
        around.clock = &clock;
        around.pageLoadedAt = -1;
        auto windows = around.manager();
        bool fromDock = false;
        clock.start();
        // The window paints on a later turn of the event loop, after the watch is in place.
        windows->showMainWindow(fromDock);
        windows->mainWindow()->installEventFilter(&watch);
        const qint64 paintedAt = waitForPaint(watch, clock);
        if (paintedAt < 0) {
            state.SkipWithError("no paint");
            return;
        }
        state.SetIterationTime(double(paintedAt) / 1e9);
        while (around.pageLoadedAt < 0 && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pageAfterPaint += around.pageLoadedAt > paintedAt ? 1 : 0;
    }
    state.counters["page after paint"] = double(pageAfterPaint) / double(state.iterations());
}

void BM_HiddenWindow(benchmark::State &state)
{
    Surroundings around;
    auto windows = around.manager();
    bool fromDock = false;
    windows->showMainWindow(fromDock);
    KSAppHomeWindow *window = windows->mainWindow();
    QElapsedTimer clock;
    clock.start();
    around.clock = &clock;
    while (around.pageLoadedAt < 0 && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    PaintWatch watch;
    window->installEventFilter(&watch);
    for (auto _ : state) {
        window->close();
        QCoreApplication::processEvents();
        watch.painted = false;
        QElapsedTimer shown;
        shown.start();
        windows->showMainWindow(fromDock);
        const qint64 paintedAt = waitForPaint(watch, shown);
        if (paintedAt < 0) {
            state.SkipWithError("no paint");
            return;
        }
        state.SetIterationTime(double(paintedAt) / 1e9);
    }
}

void BM_FloorEmptyWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(1000, 700);
        PaintWatch watch;
        window.installEventFilter(&watch);
        QElapsedTimer clock;
        clock.start();
        window.show();
        const qint64 paintedAt = waitForPaint(watch, clock);
        if (paintedAt < 0) {
            state.SkipWithError("no paint");
            return;
        }
        state.SetIterationTime(double(paintedAt) / 1e9);
    }
}

BENCHMARK(BM_FloorEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HiddenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] { HomeViewSeams::shared() = HomeViewSeams(); });
}
