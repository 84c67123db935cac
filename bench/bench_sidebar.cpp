// The side bar's two latency budgets:
// - the monitor's work per pointer move anywhere on the desktop (hover and edge tests of the launcher
//   icon): under 20 µs, since the global monitor sees every move of every program;
// - from a click on the launcher icon to the side bar's first frame on screen: under 16 ms;
// - from a press of the side bar's hot key (sent to the X server) to the side bar's first frame, the side
//   bar holding its chat with the page loaded: under 50 ms.
// Run the first anywhere (QT_QPA_PLATFORM=offscreen build/bench/bench_sidebar); the others need X11
// (xvfb-run -a build/bench/bench_sidebar, with a window manager for a real desktop's path).
#include "../tests/Views/Sidebar/SideBarRootFixture.h"
#include "App/GlobalStatus.h"
#include "FakeSideBarDesktop.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Keys/KeyCombo.h"
#include "ManualScheduler.h"
#include "PageTestHelpers.h"
#include "PaintWatch.h"
#include "SideBarSurroundings.h"
#include "Views/Sidebar/IconManager.h"
#include "Views/Sidebar/OrbelBaseView.h"
#include "Views/Sidebar/OrbelIconView.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/QtSideBarDesktop.h"
#include "Views/Sidebar/SideBarHost.h"
#include "Views/Sidebar/SideBarWindow.h"
#include "WaitFor.h"
#include "WebEngineBenchmark.h"
#include "WebPage/Transcript/ChatWebModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// Each iteration: `open` (false: the side bar cannot open now), then the time until the side bar's first
// paint; the side bar slides out again between iterations.
void measureToFirstFrame(benchmark::State &state, PaintWatch &watch, OrbelManager &orbel,
                         const std::function<bool()> &open)
{
    for (auto _ : state) {
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        if (!open()) {
            state.SkipWithError("the side bar cannot be opened");
            break;
        }
        while (!watch.painted && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the side bar was never painted");
            break;
        }
        waitFor(300);
        orbel.hide(true);
        waitFor(400);
    }
}

// One pointer move seen by the global monitor, with the icon in view on the first of two screens: a pinned
// icon with the pointer anywhere on that screen, or an unpinned one with the pointer in its edge strip; both
// paths pass over the icon and its pin.
void BM_PointerMove(benchmark::State &state)
{
    const bool pinned = state.range(0) != 0;
    SideBarSurroundings s;
    s.settings().setValue(SettingsKeys::iconPined, pinned);
    FakeSideBarDesktop desktop;
    desktop.screens = {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 2560, 1440)};
    RecordingSideBarLinks links;
    ManualScheduler scheduler;
    IconManager icon(s.context, s.status, desktop, links, scheduler);
    OrbelManager orbel(s.context, desktop, links, scheduler);
    icon.setSideBar(&orbel);
    orbel.setIconManager(&icon);
    icon.createIconWindow();
    icon.startObserving();
    orbel.setUp();
    scheduler.advance(0);
    icon.showIcon(desktop.screens.first(), true);
    scheduler.advance(IconManager::autoMoveMs);

    const QList<QPointF> path =
        pinned ? QList<QPointF>{{1900, 850}, {1846, 880}, {900, 300}, {1915, 500}, {40, 1000}}
               : QList<QPointF>{{1900, 850}, {1846, 880}, {1800, 300}, {1915, 500}};
    qsizetype i = 0;
    for (auto _ : state) {
        desktop.mouse = path.at(i++ % path.size());
        desktop.global.send(MouseMonitor::MouseMoved, desktop.mouse);
    }
    if (!icon.iconShowed() || icon.iconAutoMove())
        state.SkipWithError("the icon left its place");
}
BENCHMARK(BM_PointerMove)->ArgName("pinned")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_IconClickToFirstFrame(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs X11: the side bar is mapped when it opens");
        return;
    }
    SideBarSurroundings s;
    QtSideBarDesktop desktop;
    RecordingSideBarLinks links;
    IconManager icon(s.context, s.status, desktop, links, DelayScheduler::mainQueue());
    OrbelManager orbel(s.context, desktop, links, DelayScheduler::mainQueue());
    icon.setSideBar(&orbel);
    orbel.setIconManager(&icon);
    icon.createIconWindow();
    icon.startObserving();
    orbel.setUp();
    auto *view = icon.iconBarWindow()->nativeWindow()->findChild<OrbelIconView *>();
    auto *host = orbel.orbelBarWindow()->findChild<SideBarHost *>();
    PaintWatch watch;
    host->installEventFilter(&watch);
    waitFor(400);

    measureToFirstFrame(state, watch, orbel, [&] {
        if (!icon.iconShowed())
            return false;
        QTest::mouseClick(view, Qt::LeftButton, {}, view->pillRect().center().toPoint());
        return true;
    });
}
BENCHMARK(BM_IconClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The side bar's default hot key goes to the X server as a keyboard would send it (XTest on a connection
// of its own), modifiers first; the clock runs from the moment the server has it.
void pressSideBarHotKey(Display *display)
{
    const KeyCombo combo = GlobalStatus::defaultSidebarShortcut();
    QList<KeyCode> modifiers;
    const std::pair<unsigned, KeySym> modifierKeys[] = {
        {ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}, {Mod4Mask, XK_Super_L}};
    for (const auto &[mask, keysym] : modifierKeys) {
        if (combo.x11Modifiers() & mask)
            modifiers << XKeysymToKeycode(display, keysym);
    }
    const KeyCode key = XKeysymToKeycode(display, combo.x11Keysym());
    for (KeyCode modifier : modifiers)
        XTestFakeKeyEvent(display, modifier, True, 0);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        XTestFakeKeyEvent(display, *it, False, 0);
    XSync(display, False);
}

void BM_HotKeyToFirstFrame(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs X11: the hot key is grabbed on the X server");
        return;
    }
    SideBarRootFixture f;
    if (!f.start()) {
        state.SkipWithError("no store or fake service");
        return;
    }
    GlobalHotKeys::setGlobal(nullptr);
    AIUser *user = f.user();
    f.conversation(f.groupOf(user), 1, QStringLiteral("Plans"), true);
    Display *keyboard = XOpenDisplay(nullptr);

    QtSideBarDesktop desktop;
    IconManager icon(f.bar.context, f.bar.status, desktop, f.bar.links, DelayScheduler::mainQueue());
    OrbelManager orbel(f.bar.context, desktop, f.bar.links, DelayScheduler::mainQueue());
    icon.setSideBar(&orbel);
    orbel.setIconManager(&icon);
    desktop.setSideBarContent([&](OrbelManager &manager) -> QWidget * {
        return new OrbelBaseView({{f.bar.context, f.bar.status, manager, f.bar.links}, f.view(), [&icon] {
                                      icon.toggleSideBar();
                                  }});
    });
    icon.createIconWindow();
    icon.startObserving();
    orbel.setUp();
    auto *host = orbel.orbelBarWindow()->findChild<SideBarHost *>();
    PaintWatch watch;
    host->installEventFilter(&watch);
    waitFor(400);
    // The first show makes the side bar's chat and loads its page (to its first frame: the counter
    // "firstShowMs"); every measured one finds it loaded.
    watch.painted = false;
    QElapsedTimer loading;
    loading.start();
    pressSideBarHotKey(keyboard);
    while (!watch.painted && loading.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.counters["firstShowMs"] = double(loading.nsecsElapsed()) / 1e6;
    while (loading.elapsed() < 30000 &&
           !runJs(ChatWebModel::sideBarWebModel(), QStringLiteral("typeof window.chatBridge === 'function'"),
                  1000)
                .toBool())
        waitFor(50);
    waitFor(300);
    orbel.hide(true);
    waitFor(400);

    measureToFirstFrame(state, watch, orbel, [&] {
        pressSideBarHotKey(keyboard);
        return true;
    });
    XCloseDisplay(keyboard);
}
BENCHMARK(BM_HotKeyToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] { ChatWebModel::releasePages(); });
}
