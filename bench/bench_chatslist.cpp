// The chats list and the conversation history with many records: the list's refresh after a store change
// (target under 20 ms for 1,000 partners), the bots tab's sections after a save (target under 5 ms for
// 1,000 bots) and the history's opening to its first paint (target under 50 ms
// for 1,000 conversations).
// Run: QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orbel.*.debug=false" build/bench/bench_chatslist
// 2>/dev/null (saves print a line each on standard error).
#include "ChatStoreFixture.h"
#include "PaintWatch.h"

#include "Store/Engine/LiveFetch.h"
#include "Views/Home/ChatPeopleList.h"
#include "Models/Bots/AIContactListModel.h"
#include "Models/Home/ChatPeopleListModel.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {
constexpr int partnerCount = 1000;
constexpr int conversationCount = 1000;

QList<AIDataChatPeople *> partners(ChatStoreFixture &store)
{
    QList<AIDataChatPeople *> made;
    for (int i = 0; i < partnerCount; ++i) {
        AIDataChatPeople *bot = store.bot(QStringLiteral("Bot %1").arg(i), i, i);
        bot->setTop(i % 50 == 0);
        bot->setRecentChatText(QStringLiteral("The last words of chat %1").arg(i));
        made.append(bot);
    }
    store.save();
    return made;
}

// The query again and the sections, as after any save (the save itself not timed).
void BM_ChatsListModelRefresh(benchmark::State &state)
{
    ChatStoreFixture store;
    const QList<AIDataChatPeople *> bots = partners(store);
    ChatPeopleListModel model(store.environment());
    double time = partnerCount;
    for (auto _ : state) {
        state.PauseTiming();
        time += 1;
        bots.at(int(time) % partnerCount)->setRecentChatTime(time);
        QObject::disconnect(store.view(), nullptr, model.fetch(), nullptr);
        store.save();
        state.ResumeTiming();
        model.refresh();
        benchmark::DoNotOptimize(model.contactsInSection(ChatPeopleListModel::ChatSectionType::recent));
    }
}
BENCHMARK(BM_ChatsListModelRefresh)->Unit(benchmark::kMillisecond);

// The bots tab's sections of 1,000 bots as after a save: the query again and the sections in one pass.
void BM_ContactListSections(benchmark::State &state)
{
    ChatStoreFixture store;
    const QList<AIDataChatPeople *> bots = partners(store);
    for (int i = 0; i < partnerCount; ++i)
        bots.at(i)->setLatinIndexedName(QStringLiteral("%1BOT %2").arg(QChar(u'A' + i % 26)).arg(i));
    store.save();
    LiveFetch fetch(store.view(), AIContactListModel::contactsRequest(store.user));
    for (auto _ : state) {
        fetch.refetch();
        const auto sections = AIContactListModel::rebuildSections(fetch.objectsAs<AIDataChatPeople>());
        benchmark::DoNotOptimize(sections.size());
    }
}
BENCHMARK(BM_ContactListSections)->Unit(benchmark::kMillisecond);

// A chat moves a partner to the top: the save, the list's query and the shown list's rows.
void BM_ChatsListShownAfterSave(benchmark::State &state)
{
    ChatStoreFixture store;
    const QList<AIDataChatPeople *> bots = partners(store);
    ChatPeopleList list(store.environment());
    list.resize(240, 800);
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        state.SkipWithError("the list was not shown");
    double time = partnerCount;
    for (auto _ : state) {
        time += 1;
        bots.at(int(time) % partnerCount)->setRecentChatTime(time);
        store.save();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ChatsListShownAfterSave)->Unit(benchmark::kMillisecond);

// The history of a partner with 1,000 conversations, each with a message: made, shown and first painted.
void BM_HistoryOpens(benchmark::State &state)
{
    ChatStoreFixture store;
    AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
    for (int i = 0; i < conversationCount; ++i) {
        AIDataChatSession *session = store.session(bot, i + 1);
        session->setName(QStringLiteral("Conversation %1").arg(i));
        store.message(session, QStringLiteral("{\"greeting\":\"Hello %1\"}").arg(i), i + 1, 1);
    }
    store.save();
    QWidget host;
    host.resize(360, 600);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        state.SkipWithError("the host was not shown");
    for (auto _ : state) {
        PaintWatch watch;
        auto *history = new SideBarHistoryView(store.user, bot, &host);
        history->installEventFilter(&watch);
        history->setGeometry(host.rect());
        history->show();
        QElapsedTimer guard;
        guard.start();
        while (!watch.painted && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        if (!watch.painted)
            state.SkipWithError("the history was not painted");
        delete history;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryOpens)->Unit(benchmark::kMillisecond);
} // namespace
