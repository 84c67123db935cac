// Switching between the two tabs of a shown main window by a click on the left column's tab buttons: from
// the click to the end of the event-loop turn that paints the newly shown tab (target: within 16 ms, one
// frame). The chats tab holds the chats list of 200 partners; the bots tab its placeholder pane.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_hometabs (or under xvfb-run -a for X11's path).
#include "ChatStoreFixture.h"
#include "PaintWatch.h"
#include "TemporaryAppContext.h"

#include "Foundation/DelayScheduler.h"
#include "Views/Home/ChatPeopleList.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewChat.h"
#include "Views/Home/KSAppHomeViewContact.h"
#include "Views/Home/KSHomeLeftTabButton.h"
#include "Views/Home/KSHomeLeftView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {
constexpr int partnerCount = 200;

void BM_TabSwitchToNextFrame(benchmark::State &state)
{
    ChatStoreFixture store;
    store.user->setDefault(true);
    for (int i = 0; i < partnerCount; ++i)
        store.bot(QStringLiteral("Bot %1").arg(i), i, i);
    store.save();
    TemporaryAppContext app;
    app.make();
    HomeViewSeams &seams = HomeViewSeams::shared();
    seams.peopleList = [&store](AIUser *, ListViewSelectDispatch &, QWidget *parent) -> QWidget * {
        auto *list = new ChatPeopleList(store.environment());
        list->setParent(parent);
        return list;
    };
    KSHomeLeftView *column = nullptr;
    seams.leftColumn = [&](KSAppHomeView &home, QWidget *parent) -> QWidget * {
        column = new KSHomeLeftView(home, {app.context(), {}, {}, {}, DelayScheduler::mainQueue()}, parent);
        return column;
    };
    seams.contactTab = [](KSAppHomeView &home, QWidget *parent) -> QWidget * {
        return new KSAppHomeViewContact(home, parent);
    };
    KSAppHomeView home(store.controller, nullptr, store.selection);
    seams = HomeViewSeams();
    home.resize(1086, 700);
    home.show();
    if (!QTest::qWaitForWindowExposed(&home)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    PaintWatch watch;
    home.chatTab()->installEventFilter(&watch);
    home.contactTab()->installEventFilter(&watch);
    QTest::qWait(100);
    int next = 1;
    for (auto _ : state) {
        KSHomeLeftTabButton *button = column->tabButtons().at(next);
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(button, Qt::LeftButton);
        while (!watch.painted && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!watch.painted) {
            state.SkipWithError("the tab was never painted");
            break;
        }
        next = 1 - next;
    }
}
BENCHMARK(BM_TabSwitchToNextFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace
