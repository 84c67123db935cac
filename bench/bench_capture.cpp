// The screen-area capture's start: from the capture call (every screen grabbed) to every overlay and the
// selection window painted. The goal is 100 ms with two 1920 by 1080 screens; the start's own 0.1 s wait
// for the program's windows to leave the screen is not counted.
// Run under an X server with two such screens, e.g.
//   xvfb-run -s "+xinerama -screen 0 1920x1080x24 -screen 1 1920x1080x24" build/bench/bench_capture
#include "PaintWatch.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {
void BM_CaptureToOverlaysPainted(benchmark::State &state)
{
    state.SetLabel(QStringLiteral("%1 screen(s), %2x%3 first")
                       .arg(QGuiApplication::screens().size())
                       .arg(QGuiApplication::primaryScreen()->geometry().width())
                       .arg(QGuiApplication::primaryScreen()->geometry().height())
                       .toStdString());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<SOScreenData> screens = SOScreenData::captureScreens();
        SOShading::showWindows(screens);
        SelectAreaView::Links links{[] {}, [](AIDataContact *, const QImage &, bool) {}};
        SelectAreaView *selection =
            SelectAreaView::showWindow(screens, nullptr, ContentInViewType::main, std::move(links));
        std::vector<std::unique_ptr<PaintWatch>> watches;
        QList<QWidget *> windows{selection};
        for (SOShading *overlay : SOShading::findWindows())
            windows.append(overlay);
        for (QWidget *window : windows) {
            watches.push_back(std::make_unique<PaintWatch>());
            window->installEventFilter(watches.back().get());
        }
        auto allPainted = [&watches] {
            return std::all_of(watches.begin(), watches.end(), [](const auto &w) { return w->painted; });
        };
        while (!allPainted() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        const bool painted = allPainted();
        selection->model().cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!painted || screens.isEmpty()) {
            state.SkipWithError("no capture, or a window was never painted");
            break;
        }
    }
}

// The grab alone (every screen read from the X server), the larger part of the figure above.
void BM_CaptureScreens(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<SOScreenData> screens = SOScreenData::captureScreens();
        benchmark::DoNotOptimize(screens);
    }
}

// The floor: one plain window over the primary screen, from show to its first paint.
void BM_FloorScreenWindowPainted(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto *window =
            new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        PaintWatch watch;
        window->installEventFilter(&watch);
        window->show();
        while (!watch.painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        delete window;
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_FloorScreenWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CaptureScreens)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CaptureToOverlaysPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
