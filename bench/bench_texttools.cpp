// The text toolbar's two latency budgets:
// - from the left button's release at the end of a selection in another program to the toolbar's first
//   frame, the owner offering the text as PRIMARY: under 50 ms;
// - the main thread's work per raw event of the global monitor (a key, the wheel, a press): under 20 µs,
//   since the monitor sees every key and click of every program while the text tools are on.
// Both need X11 and a window manager: tests/isolate --x11 build/bench/bench_texttools.
#include "OtherX11Client.h"
#include "PaintWatch.h"
#include "TemporaryAppContext.h"
#include "WaitFor.h"

#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Platform/ScreenSpace.h"
#include "Shell/ShellTextTools.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// Notes a paint of any toolbar window.
class ToolbarPaints : public PaintWatch
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QWidget *>(watched) &&
            qobject_cast<SelectScreenTextBarWindow *>(static_cast<QWidget *>(watched)->window()))
            painted = true;
        return false;
    }
};

struct Desktop
{
    TemporaryAppContext temp;
    std::unique_ptr<ShellTextTools> tools;
    OtherX11Client editor;
    Display *display = nullptr;

    bool start()
    {
        AppContext &context = temp.make();
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        tools = std::make_unique<ShellTextTools>(context, nullptr);
        display = XOpenDisplay(nullptr);
        return display &&
               editor.start(QRect(200, 200, 700, 100), {QStringLiteral("Orbel picks selected words")});
    }
    ~Desktop()
    {
        tools.reset();
        if (display)
            XCloseDisplay(display);
    }
    void move(int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        waitFor(20);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(display, 1, down, CurrentTime);
        XFlush(display);
    }
    void key()
    {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
        XFlush(display);
    }
};

void BM_ReleaseToFirstFrame(benchmark::State &state)
{
    Desktop desktop;
    if (!desktop.start()) {
        state.SkipWithError("needs X11 with XTest and a second client");
        return;
    }
    ToolbarPaints watch;
    qApp->installEventFilter(&watch);
    const QRect g = desktop.editor.geometry();
    for (auto _ : state) {
        desktop.move(g.x() + 5, g.y() + 16);
        desktop.button(true);
        waitFor(20);
        desktop.move(g.x() + 200, g.y() + 16);
        desktop.move(g.right() - 20, g.y() + 16);
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        desktop.button(false);
        while (!watch.painted && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the toolbar was never painted");
            break;
        }
        desktop.key();
        waitFor(100);
    }
    qApp->removeEventFilter(&watch);
}
BENCHMARK(BM_ReleaseToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The detector's work on the main thread for one raw event, with the real X11 probe behind it: a key-down
// with nothing selected, a wheel step, a press (which asks for the cursor's name) and its release over no
// text.
void BM_RawEvent(benchmark::State &state)
{
    Desktop desktop;
    if (!desktop.start()) {
        state.SkipWithError("needs X11");
        return;
    }
    MouseSelectedText &detector = desktop.tools->manager().selectedTextObj();
    const QPointF point = ScreenSpace::primary().toYUp(QPointF(100, 600));
    desktop.move(100, 600);
    qint64 time = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            detector.keyDown(false);
            break;
        case 1:
            detector.scrolled();
            break;
        default:
            time += 1000;
            detector.leftMouseDown(point, time);
            detector.leftMouseUp(point);
            break;
        }
    }
}
BENCHMARK(BM_RawEvent)->ArgName("key_wheel_click")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
