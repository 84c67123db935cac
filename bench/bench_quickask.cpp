// The quick-ask panel: from the hot key's release to the panel's first painted frame (X11: tests/isolate
// --x11 build/bench/bench_quickask).
#include "ChatStoreFixture.h"
#include "Models/Popup/DelayScheduler.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "PaintWatch.h"
#include "Platform/DesktopScreenSpaces.h"
#include "TemporaryAppContext.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "WaitFor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
// Ctrl+Alt+Space as a keyboard sends it (XTest on a connection of its own), the release of Space last.
void pressChord(Display *display)
{
    for (const KeySym sym : {0xffe3ul, 0xffe9ul, 0x20ul}) // Control_L, Alt_L, space
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), True, 0);
    for (const KeySym sym : {0xffe9ul, 0xffe3ul})
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), False, 0);
    XSync(display, False);
}
void releaseSpace(Display *display)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, 0x20), False, 0);
    XSync(display, False);
}

void BM_HotKeyReleaseToFirstFrame(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs X11: the hot key is grabbed on the X server");
        return;
    }
    ChatStoreFixture store;
    store.user->setDefault(true);
    store.save();
    store.controller.start();
    TemporaryAppContext contexts;
    AppContext &context = contexts.make();
    context.loginState.send(AppLoginState::deviceLogin);
    DesktopScreenSpaces spaces;
    QtQuickAskDesktop desktop(&spaces);
    std::unique_ptr<FastSmartSearchManage> manager;
    desktop.setContent(
        [&] { return new FastSmartSearchView(*manager, store.view(), context.defaults().localStorage()); });
    manager = std::make_unique<FastSmartSearchManage>(FastSmartSearchManage::Environment{
        context, store.status, store.controller, desktop, DelayScheduler::mainQueue(), {}});
    manager->start();
    if (!manager->hotKey()) {
        state.SkipWithError("Ctrl+Alt+Space is held by another program");
        return;
    }
    PaintWatch watch;
    desktop.panel()->findChild<FastSmartSearchView *>()->installEventFilter(&watch);
    Display *keyboard = XOpenDisplay(nullptr);
    waitFor(300);
    for (auto _ : state) {
        pressChord(keyboard);
        waitFor(50);
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        releaseSpace(keyboard);
        while (!watch.painted && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the panel was never painted");
            break;
        }
        waitFor(200);
        context.showStatueAskWindow.send(false);
        waitFor(300);
    }
    XCloseDisplay(keyboard);
}
BENCHMARK(BM_HotKeyReleaseToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
