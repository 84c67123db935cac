// A hover tip's latency: from the pointer entering an anchor to the tip's first paint (panel made, placed
// and painted). It must stay within one frame (16 ms) so tips never lag behind the pointer.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_hovertip, or under X11 (xvfb-run) for a real server.
#include "PaintWatch.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/PromptText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QTest>

namespace {
void BM_TipFirstPaint(benchmark::State &state)
{
    QWidget window;
    window.setGeometry(200, 200, 300, 120);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(120, 60, 60, 28);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    PaintWatch watch;
    KSParameter p;
    p.space = 6;
    p.alignment = KSParameter::Alignment::top;
    p.popType = KSParameter::PopType::tip;
    KSHoverMessgaeViewModeifer tip(anchor, p, [&watch] {
        auto *text = new PromptText(QStringLiteral("Copy the answer"));
        text->installEventFilter(&watch);
        return text;
    });

    for (auto _ : state) {
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        QEnterEvent enter(QPointF(5, 5), QPointF(125, 65), QPointF(325, 265));
        QApplication::sendEvent(anchor, &enter);
        while (!watch.painted && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the tip was never painted");
            break;
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(anchor, &leave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_TipFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
