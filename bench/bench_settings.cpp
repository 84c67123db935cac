// The settings window: from KSSettingView::show() to the window's first paint (goal: under 150 ms), and
// from a side-bar click to the paint of a page built before (goal: one frame, 16 ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_settings, or under X11 (xvfb-run) for a real server.
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "PaintWatch.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Views/Settings/SettingsPageRegistry.h"
#include "Views/Settings/SettingsSideBarEntry.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>

namespace {
using Page = GlobalStatus::SettingsPage;

// Settings files, a context, a status and a store with one default user, given to the settings window; a
// plain General page registered as the other areas will register theirs.
struct Surroundings
{
    // Members are destroyed in reverse order, so the directory, declared first, goes last, after
    // the store and settings whose files lie in it.
    QTemporaryDir dir;
    UserDefaultHelper defaults{dir.filePath(QStringLiteral("local.conf")),
                               dir.filePath(QStringLiteral("group.conf"))};
    AppContext context{defaults};
    GlobalStatus status{defaults.localStorage()};
    PersistenceController store{dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model()};

    Surroundings()
    {
        QString error;
        // A constructor has no result to return, so a store that cannot be loaded ends the whole
        // run here.
        if (!store.load(&error))
            qFatal("%s", qPrintable(error));
        AIUser *user = store.viewContext()->insert<AIUser>();
        user->setId(QStringLiteral("user-1"));
        user->setDefault(true);
        user->setName(QStringLiteral("Ann Lee"));
        user->setRegisterType(QStringLiteral("phone"));
        store.viewContext()->saveData();
        // The shared environment holds plain pointers into this object, so it must be filled
        // before a window is shown and emptied before the members go.
        SettingsEnvironment &environment = SettingsEnvironment::shared();
        environment.context = &context;
        environment.status = &status;
        environment.store = &store;
        environment.standard = &defaults.localStorage();
        SettingsPageRegistry::shared().registerPage(Page::general, [](AIUser *, QWidget *parent) {
            return new QLabel(QStringLiteral("General"), parent);
        });
    }
    ~Surroundings()
    {
        // The registry and the environment outlive this object: the empty factory replaces the
        // label's, and the fresh environment drops the pointers to members about to be destroyed.
        SettingsPageRegistry::shared().registerPage(Page::general, {});
        SettingsEnvironment::shared() = SettingsEnvironment();
    }
};

// The 2 s limit counts from the caller's start of `timer`, so time spent in show() or click() uses
// it up too; false means the limit passed without a paint.
bool waitForPaint(const PaintWatch &watch, const QElapsedTimer &timer)
{
    while (!watch.painted && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

void BM_SettingsFirstPaint(benchmark::State &state)
{
    Surroundings surroundings;
    for (auto _ : state) {
        PaintWatch watch;
        QElapsedTimer timer;
        timer.start();
        KSSettingView::show(Page::account);
        QWidget *window = KSSettingView::existingWindow();
        // The window can be fetched only after show(), so the watch sees just the paints delivered
        // from here on.
        window->installEventFilter(&watch);
        const bool painted = waitForPaint(watch, timer);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // The time is already taken, so teardown is not counted. Deleting the window makes the
        // next show() build a new one, and deferred deletions are flushed by hand because
        // processEvents() leaves them queued.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!painted) {
            state.SkipWithError("the window was never painted");
            break;
        }
    }
}

void BM_SwitchToBuiltPage(benchmark::State &state)
{
    Surroundings surroundings;
    KSSettingView::show(Page::general);
    QWidget *window = KSSettingView::existingWindow();
    auto *view = window->findChild<KSSettingView *>();
    // Visiting both pages builds them before timing; ending on General makes the first timed
    // click, to Account, a real switch.
    view->entry(Page::account)->click();
    view->entry(Page::general)->click();
    QCoreApplication::processEvents();
    bool toAccount = true;
    for (auto _ : state) {
        const Page page = toAccount ? Page::account : Page::general;
        PaintWatch watch;
        view->pageView(page)->installEventFilter(&watch);
        QElapsedTimer timer;
        timer.start();
        view->entry(page)->click();
        const bool painted = waitForPaint(watch, timer);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // The page lives on into later iterations while `watch` ends with this one.
        view->pageView(page)->removeEventFilter(&watch);
        toAccount = !toAccount;
        if (!painted) {
            state.SkipWithError("the page was never painted");
            break;
        }
    }
    // The window must go before `surroundings`, whose context, status and store it was given.
    delete window;
}

// With manual time only the SetIterationTime() values are reported: 120,000,000 ns is passed as
// 0.12 s and shown as 120 ms.
BENCHMARK(BM_SettingsFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SwitchToBuiltPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
