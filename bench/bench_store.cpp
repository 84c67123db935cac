#include "Foundation/SerialQueue.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/KestruneModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
qint64 storeBytes(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}
} // namespace

// One answer streaming in: each iteration saves the message's text, 50 characters longer than before
// (2,000 saves: the answer grows to 100 KB), from a background context on its own thread, and the view
// context takes the save in on the main thread. The first and last tenth show how a save's cost grows
// with the answer.
static void BM_GrowingAnswerSaves(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.sqlite"));
    PersistenceController controller(path, KestruneModel::model());
    QString error;
    if (!controller.load(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    auto *shown = controller.viewContext()->insert<AIDataChatMessage>();
    shown->setMessage(QString());
    controller.viewContext()->saveData();
    const ObjectId id = shown->objectID();

    SerialQueue writer(QStringLiteral("bench.writer"));
    std::unique_ptr<ManagedObjectContext> background;
    AIDataChatMessage *written = nullptr;
    writer.post([&] {
        background = controller.newBackgroundContext();
        written = background->object<AIDataChatMessage>(id);
    });
    writer.drain();

    const qint64 bytesBefore = storeBytes(path);
    QString text;
    QList<qint64> saveNs;
    qint64 writeNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        text +=
            QStringLiteral(" %1 more words of the answer, fifty characters.\n").arg(saveNs.size() % 10000, 4);
        timer.start();
        writer.post([&] {
            QElapsedTimer write;
            write.start();
            written->setMessage(text);
            background->saveData();
            writeNs += write.nsecsElapsed();
        });
        writer.drain();
        QCoreApplication::processEvents();
        saveNs.append(timer.nsecsElapsed());
    }
    writer.post([&] { background.reset(); });
    writer.drain();
    if (shown->message() != text)
        state.SkipWithError("the view context did not see the last save");

    const qsizetype tenth = qMax<qsizetype>(1, saveNs.size() / 10);
    auto averageUs = [&](qsizetype from) {
        qint64 sum = 0;
        for (qsizetype i = from; i < from + tenth; ++i)
            sum += saveNs.at(i);
        return double(sum) / double(tenth) / 1000.0;
    };
    // The save alone, on the writer's thread; the rest of an iteration is the hop there and the merge back.
    state.counters["save_us"] = double(writeNs) / double(saveNs.size()) / 1000.0;
    state.counters["first_tenth_us"] = averageUs(0);
    state.counters["last_tenth_us"] = averageUs(saveNs.size() - tenth);
    state.counters["file_growth_kB"] = double(storeBytes(path) - bytesBefore) / 1024.0;
    state.counters["text_kB"] = double(text.toUtf8().size()) / 1000.0;
}
BENCHMARK(BM_GrowingAnswerSaves)->Iterations(2000)->Unit(benchmark::kMicrosecond);
