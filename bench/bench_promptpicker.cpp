// The prompt picker over 500 prompts in three scripts: one search keystroke (a new search text, its snapshot,
// the first highlight and the rows made again; Latin transcriptions already remembered), and the picker's
// first paint (made, shown and painted once). Targets: a keystroke under 1 ms, the first paint under 16 ms.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_promptpicker
#include "PaintWatch.h"

#include "Core/Prompts/OrbelBarPromptData.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Prompts/OrbelBarPromptView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>

namespace {
constexpr int kPromptCount = 500;

struct PickerBench
{
    QTemporaryDir dir;
    PersistenceController store{dir.filePath(QStringLiteral("prompts.sqlite")), KestruneModel::model()};
    OrbelBarPromptData data{nullptr, OrbelBarPromptData::chatStorageKey, false, true};
    AIUser *user = nullptr;

    bool open()
    {
        if (!store.load(nullptr))
            return false;
        ManagedObjectContext *view = store.viewContext();
        user = view->insert<AIUser>();
        user->setId(QStringLiteral("bench"));
        for (int i = 0; i < kPromptCount; ++i) {
            auto *prompt = view->insert<AIPrompt>();
            prompt->setName(i % 3 == 0   ? QStringLiteral("Prompt number %1").arg(i)
                            : i % 3 == 1 ? QStringLiteral("翻译助手 %1").arg(i)
                                         : QStringLiteral("Übersetzung %1").arg(i));
            prompt->setUniqueId(QString::number(i));
            prompt->setInUse(QStringLiteral("<<chat>>,<<ask>>"));
            prompt->setSortNumber(i);
            user->addPromptsObject(prompt);
        }
        return view->saveData();
    }
};

void BM_SearchKeystroke(benchmark::State &state)
{
    PickerBench bench;
    if (!bench.open()) {
        state.SkipWithError("store not set up");
        return;
    }
    OrbelBarPromptView picker(bench.user, bench.data, nullptr);
    picker.show();
    // Two keystrokes per iteration, each a search that the other one replaces; "f" and "fa" both take the
    // transcription path for every name that does not hold them.
    const QString searches[] = {QStringLiteral("f"), QStringLiteral("fa")};
    picker.model()->setSearchKey(searches[1]);
    int turn = 0;
    for (auto _ : state) {
        picker.model()->setSearchKey(searches[turn++ % 2]);
        QCoreApplication::processEvents();
    }
    if (picker.listView()->model()->rowCount() == 0)
        state.SkipWithError("the search found nothing");
    state.SetItemsProcessed(state.iterations());
}

void BM_FirstPaint(benchmark::State &state)
{
    PickerBench bench;
    if (!bench.open()) {
        state.SkipWithError("store not set up");
        return;
    }
    for (auto _ : state) {
        PaintWatch watch;
        OrbelBarPromptView picker(bench.user, bench.data, nullptr);
        picker.listView()->viewport()->installEventFilter(&watch);
        picker.show();
        QElapsedTimer waited;
        waited.start();
        while (!watch.painted && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (!watch.painted) {
            state.SkipWithError("the picker was not painted");
            return;
        }
    }
}

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);
} // namespace
