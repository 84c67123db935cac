// The settings Prompts page with 100 cards: one drag-over step (the dragged prompt's new sort number, the
// list sorted again and the grid laid out again). Target: under 4 ms.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_promptcards
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/DelayScheduler.h"
#include "Models/Prompts/KSQuickActionViewModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Prompts/KSPromptCard.h"
#include "Views/Prompts/KSQuickActionView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>

namespace {
constexpr int kPromptCount = 100;

void BM_DragOverStep(benchmark::State &state)
{
    QTemporaryDir dir;
    PersistenceController store(dir.filePath(QStringLiteral("prompts.sqlite")), KestruneModel::model());
    if (!store.load(nullptr)) {
        state.SkipWithError("store not set up");
        return;
    }
    // The page's drops resolve prompts of the current user: the store makes one as it starts.
    store.start();
    QElapsedTimer started;
    started.start();
    while (!store.currentUser() && started.elapsed() < 5000)
        QCoreApplication::processEvents();
    AIUser *user = store.currentUser();
    if (!user) {
        state.SkipWithError("no current user");
        return;
    }
    ManagedObjectContext *view = store.viewContext();
    for (int i = 0; i < kPromptCount; ++i) {
        auto *prompt = view->insert<AIPrompt>();
        prompt->setName(QStringLiteral("Prompt number %1").arg(i));
        prompt->setPrompt(QStringLiteral("Do something useful with the text below, number %1.").arg(i));
        prompt->setUniqueId(QString::number(i + 1));
        prompt->setInUse(QStringLiteral("<<chat>>,<<ask>>"));
        prompt->setSortNumber(i);
        user->addPromptsObject(prompt);
    }
    view->saveData();
    QuickCommandModel commands(&store);
    KSQuickActionView page(store, user, commands, DelayScheduler::mainQueue());
    page.resize(765, 560);
    page.show();
    QCoreApplication::processEvents();
    const QList<KSPromptCard *> cards = page.cards();
    QMimeData *data = page.beginDrag(cards.first());
    // Back and forth over two cards: each entry moves the dragged prompt past one of them.
    KSPromptCard *targets[] = {cards.at(50), cards.at(51)};
    int turn = 0;
    for (auto _ : state) {
        QDragEnterEvent event(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(targets[turn++ % 2], &event);
        QCoreApplication::processEvents();
    }
    page.dragEnded(Qt::IgnoreAction);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DragOverStep)->Unit(benchmark::kMicrosecond);
} // namespace
