// The quick-ask panel: from the hot key's release to the panel's first frame on the X server's screen (read
// back from the screen, ScreenFrameProbe.h; floor: a plain window of its place and kind from show() to its
// frame there), from a question (`beginAsk`)
// to the result page's first frame in its waiting state, for the run's first result page (which makes the answer
// page) and for later ones (X11: tests/isolate --x11 build/bench/bench_quickask), and one keystroke in the
// question box over 200 prompts.
#include "ChatStoreFixture.h"
#include "FakeServiceProcess.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/FastSmartAskModel.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "PaintWatch.h"
#include "Platform/X11/DesktopScreenSpaces.h"
#include "Service/Stream/ServiceCompletionTransport.h"
#include "Store/Entities/AIPrompt.h"
#include "TemporaryAppContext.h"
#include "Views/QuickAsk/FastSmartAskView.h"
#include "Views/QuickAsk/FastSmartSearchResultView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "WaitFor.h"
#include "WebPage/Transcript/ResultModel.h"
#include "WebPage/WebEngineLoader.h"
#include "Widgets/TextInput/AICustomTextField.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>

// Last: X11's names (None, Bool) clash with ours.
#include "ScreenFrameProbe.h"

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

// The panel's place and kind, for its floor.
QRect floorGeometry;
Qt::WindowFlags floorFlags;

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
    // As the program has it once start-up has settled: made and hidden.
    desktop.makePanel();
    if (!manager->hotKey()) {
        state.SkipWithError("Ctrl+Alt+Space is held by another program");
        return;
    }
    Display *keyboard = XOpenDisplay(nullptr);
    ScreenFrameProbe probe;
    waitFor(300);
    // The panel's frame as the screen shows it, learnt from one show first.
    pressChord(keyboard);
    releaseSpace(keyboard);
    waitFor(500);
    if (!probe.learn(desktop.panel()->frameGeometry())) {
        state.SkipWithError("the panel's frame cannot be told from what it covers");
        return;
    }
    floorGeometry = desktop.panel()->frameGeometry();
    floorFlags = desktop.panel()->windowFlags();
    context.showStatueAskWindow.send(false);
    waitFor(300);
    for (auto _ : state) {
        pressChord(keyboard);
        waitFor(50);
        probe.erase();
        if (probe.showing()) {
            state.SkipWithError("the panel's frame was on screen before the release");
            break;
        }
        releaseSpace(keyboard);
        const double seconds = probe.secondsUntilShown(1000);
        if (seconds < 0) {
            state.SkipWithError("the panel's frame never reached the screen");
            break;
        }
        state.SetIterationTime(seconds);
        waitFor(200);
        context.showStatueAskWindow.send(false);
        waitFor(300);
    }
    XCloseDisplay(keyboard);
}
BENCHMARK(BM_HotKeyReleaseToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Its floor: a plain window of the panel's place and kind, from show() to its frame on the screen.
void BM_FloorPlainPanelToFrame(benchmark::State &state)
{
    if (floorGeometry.isEmpty()) {
        state.SkipWithError("run with the hot key's figure, which finds the panel's place");
        return;
    }
    plainWindowToServerFrame(state, floorGeometry, floorFlags);
}
BENCHMARK(BM_FloorPlainPanelToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One keystroke in the question box over 200 offered prompts: the field's text, the match and the order, and
// the list's rows made again and painted. Target: under 2 ms. Runs without X11 too.
void BM_QuestionBoxKeystroke(benchmark::State &state)
{
    ChatStoreFixture store;
    for (int i = 0; i < 200; ++i) {
        auto *prompt = store.view()->insert<AIPrompt>();
        prompt->setName(i % 3 == 0   ? QStringLiteral("Translate text %1").arg(i)
                        : i % 3 == 1 ? QStringLiteral("翻译助手 %1").arg(i)
                                     : QStringLiteral("Résumé écrit %1").arg(i));
        prompt->setUniqueId(QString::number(i));
        prompt->setInUse(QStringLiteral("<<chat>>,<<ask>>"));
        prompt->setBarSortIndex(i);
        store.user->addPromptsObject(prompt);
    }
    store.user->setDefault(true);
    store.save();
    TemporaryAppContext contexts;
    AppContext &context = contexts.make();
    DesktopScreenSpaces spaces;
    QtQuickAskDesktop desktop(&spaces);
    FastSmartSearchManage manager(FastSmartSearchManage::Environment{
        context, store.status, store.controller, desktop, DelayScheduler::mainQueue(), {}});
    FastSmartAskView box(manager, store.view(), store.user, context.defaults().localStorage());
    box.show();
    waitFor(100);
    const QString texts[] = {QStringLiteral("tr"), QStringLiteral("fan")};
    int turn = 0;
    for (auto _ : state) {
        box.field()->setText(texts[turn++ % 2]);
        box.repaint();
    }
    if (box.model().list().hitItems().isEmpty())
        state.SkipWithError("the text matched nothing");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuestionBoxKeystroke)->Unit(benchmark::kMillisecond);

// A root on the fake service, which keeps every answer waiting, so that the page stays in its waiting state.
struct ResultPageBench
{
    ResultPageBench()
    {
        if (!fake.start())
            return;
        qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
        fake.addScenario({{"path", "/v1/completion/text"}, {"delay_ms", 20000}});
        store.user->setDefault(true);
        store.save();
        store.controller.start();
        AppContext &context = contexts.make();
        context.loginState.send(AppLoginState::deviceLogin);
        manager = std::make_unique<FastSmartSearchManage>(
            FastSmartSearchManage::Environment{context,
                                               store.status,
                                               store.controller,
                                               desktop,
                                               DelayScheduler::mainQueue(),
                                               {},
                                               AINetwork::serviceCompletionTransport(&queue)});
        root =
            std::make_unique<FastSmartSearchView>(*manager, store.view(), context.defaults().localStorage());
        root->move(60, 60);
        root->show();
    }
    ~ResultPageBench()
    {
        manager->stopAnswer();
        root.reset();
        manager.reset();
        queue.drain();
    }

    // From the question to the new page's first paint.
    double askToFirstFrame()
    {
        manager->stopAnswer();
        manager->backToSearch();
        waitFor(100);
        PaintWatch watch;
        QElapsedTimer timer;
        timer.start();
        manager->beginAsk(nullptr, QStringLiteral("Why is the sky blue?"));
        root->resultPage()->installEventFilter(&watch);
        while (!watch.painted && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return watch.painted ? double(timer.nsecsElapsed()) / 1e9 : -1;
    }

    FakeServiceProcess fake;
    SerialQueue queue{QStringLiteral("AppContext.queue")};
    ChatStoreFixture store;
    TemporaryAppContext contexts;
    DesktopScreenSpaces spaces;
    QtQuickAskDesktop desktop{&spaces};
    std::unique_ptr<FastSmartSearchManage> manager;
    std::unique_ptr<FastSmartSearchView> root;
};

// Kept from the first result page to the last: the answer page is the run's.
std::unique_ptr<ResultPageBench> &resultPageBench()
{
    static std::unique_ptr<ResultPageBench> bench;
    return bench;
}

// The run's first result page: limit 300 ms. The web engine is started before, as the program's chat page
// starts it. The question comes `typedMs` after the panel first showed: 0, at once (a question from the text
// toolbar), before the answer page is made ahead; 1500, typed meanwhile. Each makes its own answer page (the
// second in a process whose renderer has run the first).
void BM_FirstResultPage(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs X11: frames are painted on the X server");
        return;
    }
    WebEngineLoader::engine();
    resultPageBench().reset();
    ResultModel::releasePage();
    resultPageBench() = std::make_unique<ResultPageBench>();
    waitFor(int(state.range(0)));
    for (auto _ : state) {
        const double seconds = resultPageBench()->askToFirstFrame();
        if (seconds < 0) {
            state.SkipWithError("the result page was never painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstResultPage)
    ->ArgName("typedMs")
    ->Arg(0)
    ->Arg(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Later result pages, the answer page made already: limit 50 ms.
void BM_BeginAskToResultFrame(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs X11: frames are painted on the X server");
        return;
    }
    if (!resultPageBench())
        resultPageBench() = std::make_unique<ResultPageBench>();
    for (auto _ : state) {
        const double seconds = resultPageBench()->askToFirstFrame();
        if (seconds < 0) {
            state.SkipWithError("the result page was never painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    resultPageBench().reset();
    ResultModel::releasePage();
}
BENCHMARK(BM_BeginAskToResultFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
