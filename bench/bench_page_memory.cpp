// Memory of the chat pages, all processes: PSS summed over the program and every web engine process it
// started (renderers, GPU, utilities, zygotes), with one page and with the three pages the program shows
// at most (main window, side bar, quick ask), each holding a 200-message transcript, and once the hidden
// pages are discarded; and the program itself, started with a long conversation to come back to
// (BM_ProgramChatWindow). Floors: an empty web-engine window (ratio_to_floor) and this program before the
// engine starts (ratio_to_idle). Each figure is read 3 s after its page settled and again 15 s after
// (settled_MiB, settled_ratio_to_floor): the engine trims its heaps some seconds after a page goes quiet.
// PSS shares a library's pages with every other program that maps it, so it drops while other Qt
// WebEngine programs run on the machine; unique_MiB counts each physical page of the process tree once
// (from /proc/<pid>/pagemap, readable by root only): what PSS reads when nothing else shares the pages.
// Run under X11, with the engine's switches as the program has them:
//   QTWEBENGINE_CHROMIUM_FLAGS=--disable-background-networking tests/isolate --x11
//   build/bench/bench_page_memory
#include "App/Login/DeviceId.h"
#include "BenchStore.h"
#include "ChatPageFixture.h"
#include "FakeServiceProcess.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "ProcessTree.h"
#include "WebPage/Transcript/ChatTranscript.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<std::unique_ptr<BenchPage>> pages;

struct ProcessMemory
{
    double pssMiB = 0;
    QByteArray type; // the engine's --type=, empty for the program
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double pssMiB(qint64 pid)
{
    for (const QByteArray &line : readAll(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).simplified().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The physical pages `pid` has resident (empty when pagemap hides them).
void addResidentPages(qint64 pid, std::vector<quint64> *frames)
{
    QFile pagemap(QStringLiteral("/proc/%1/pagemap").arg(pid));
    if (!pagemap.open(QIODevice::ReadOnly))
        return;
    constexpr quint64 present = 1ULL << 63;
    constexpr quint64 frameMask = (1ULL << 55) - 1;
    quint64 start = 0;
    quint64 end = 0;
    // Only the mappings with resident pages: the engine reserves gigabytes it never touches.
    for (const QByteArray &line : readAll(QStringLiteral("/proc/%1/smaps").arg(pid)).split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.endsWith(" kB")) {
            start = line.left(dash).toULongLong(nullptr, 16);
            end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            continue;
        }
        if (!line.startsWith("Rss:") || line.mid(4).simplified().startsWith("0 "))
            continue;
        const quint64 pageCount = (end - start) / 4096;
        std::vector<quint64> entries(pageCount);
        pagemap.seek(qint64(start / 4096 * 8));
        const qint64 bytes = pagemap.read(reinterpret_cast<char *>(entries.data()), qint64(pageCount * 8));
        for (qint64 i = 0; i < bytes / 8; ++i) {
            if ((entries[i] & present) && (entries[i] & frameMask))
                frames->push_back(entries[i] & frameMask);
        }
    }
}

// The process `root` and all its descendants.
QList<ProcessMemory> processTree(qint64 root, double *uniqueMiB)
{
    const QList<qint64> tree = processTreeOf(root);
    QList<ProcessMemory> result;
    std::vector<quint64> frames;
    for (qint64 pid : tree) {
        addResidentPages(pid, &frames);
        ProcessMemory memory;
        memory.pssMiB = pssMiB(pid);
        // The engine's processes rewrite their title: arguments may be joined by spaces.
        QByteArray commandLine = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
        commandLine.replace('\0', ' ');
        for (const QByteArray &argument : commandLine.split(' ')) {
            if (argument.startsWith("--type="))
                memory.type = argument.mid(7);
        }
        result.append(memory);
    }
    std::sort(frames.begin(), frames.end());
    *uniqueMiB = double(std::unique(frames.begin(), frames.end()) - frames.begin()) * 4096 / 1048576.0;
    return result;
}

// The floor's window size is the first page's.
const QList<QSize> windowSizes{{1000, 700}, {400, 800}, {480, 300}};

// How long after a page settled its memory is read again, settled.
constexpr qint64 settledAfterMs = 15000;

// The floor's unique_MiB, for the others' ratio.
double floorMiB = 0;
// This program before it started the engine: what the program holds idle without any page.
double idleMiB = 0;

void report(benchmark::State &state, qint64 root)
{
    double total = 0;
    QHash<QByteArray, double> byType;
    double unique = 0;
    const QList<ProcessMemory> tree = processTree(root, &unique);
    for (const ProcessMemory &process : tree) {
        total += process.pssMiB;
        byType[process.type.isEmpty() ? QByteArrayLiteral("program") : process.type] += process.pssMiB;
    }
    state.counters["total_MiB"] = total;
    state.counters["unique_MiB"] = unique;
    if (floorMiB > 0)
        state.counters["ratio_to_floor"] = unique / floorMiB;
    if (idleMiB > 0)
        state.counters["ratio_to_idle"] = unique / idleMiB;
    state.counters["processes"] = double(tree.size());
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        state.counters[it.key().toStdString() + "_MiB"] = it.value();
    state.SetIterationTime(0.001);
}

// The floor's settled_MiB, for the others' settled ratio.
double floorSettledMiB = 0;

// What `root`'s tree holds once the engine has given back what a page's making left (its heaps are trimmed
// some seconds after a page goes quiet, about 12 s here), `sinceShown` milliseconds after the page settled.
// A program in the tray holds this for the rest of the day.
void reportSettled(benchmark::State &state, qint64 root, qint64 sinceShown)
{
    QTest::qWait(int(qMax<qint64>(0, settledAfterMs - sinceShown)));
    double unique = 0;
    processTree(root, &unique);
    state.counters["settled_MiB"] = unique;
    if (floorSettledMiB > 0)
        state.counters["settled_ratio_to_floor"] = unique / floorSettledMiB;
}

// This program, all its libraries loaded, before the engine starts.
void BM_IdleWithoutPage(benchmark::State &state)
{
    for (auto _ : state) {
        report(state, getpid());
        idleMiB = state.counters["unique_MiB"];
    }
}

// The floor: an empty web-engine window (a Qt program with a web view showing a one-line page), its own
// process tree, settled as long as the pages are.
void BM_FloorEmptyWebEngineWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("shown"));
    QProcess floor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORBEL_STARTUP_MARK"), mark);
    floor.setProcessEnvironment(environment);
    floor.start(QStringLiteral(ORBEL_WEB_FLOOR_PROGRAM), {});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(mark) && clock.elapsed() < 30000)
        QTest::qWait(20);
    if (!QFile::exists(mark)) {
        state.SkipWithError("the empty web-engine window did not show its page");
        return;
    }
    QTest::qWait(3000);
    for (auto _ : state) {
        report(state, floor.processId());
        floorMiB = state.counters["unique_MiB"];
    }
    reportSettled(state, floor.processId(), 3000);
    floorSettledMiB = state.counters["settled_MiB"];
    floor.terminate();
    floor.waitForFinished(5000);
}

// The program itself: the real Orbel, started against the fake service in a fresh home whose store holds a
// long conversation (400 messages, the newest of 1,000), the conversation it comes back to. Read once that
// conversation is on screen (the program's start-up mark) and settled as the pages are, over the program
// and every engine process it started, beside the empty web-engine window (ratio_to_floor).
constexpr int kLongConversation = 400;

void BM_ProgramChatWindow(benchmark::State &state)
{
    const QString deviceId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const QString userId = QStringLiteral("device-") + deviceId;
    QTemporaryDir home;
    const QString root = home.path();
    for (const char *name : {"home", "config", "cache", "state", "runtime", "data/Kestrune"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString storePath = root + QStringLiteral("/data/Kestrune/KestruneMacOS.sqlite");
    const QString lastBot = BenchStore::copyTo(storePath, 1, userId, kLongConversation)
                                ? BenchStore::newestBotId(storePath)
                                : QString();
    FakeServiceProcess service;
    if (lastBot.isEmpty() || !service.start()) {
        state.SkipWithError("no bench store or no fake service");
        return;
    }
    {
        SettingsStore settings(root + QStringLiteral("/config/Kestrune/Orbel.conf"));
        settings.setValue(SettingsKeys::lastChatRobotID + userId, lastBot);
        settings.setValue(DeviceId::storageKey(), deviceId);
        settings.setValue(SettingsKeys::guideViewKey, true);
        settings.setValue(SettingsKeys::whatsNewViewKey, true);
        settings.synchronize();
    }
    const QString mark = root + QStringLiteral("/shown");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    for (const auto &[name, folder] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_STATE_HOME", "state"},
          std::pair{"XDG_RUNTIME_DIR", "runtime"}})
        environment.insert(QLatin1String(name), root + QLatin1Char('/') + QLatin1String(folder));
    environment.insert(QStringLiteral("ORBEL_STARTUP_MARK"), mark);
    environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ORBEL_PROGRAM), {});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(mark) && clock.elapsed() < 30000)
        QTest::qWait(20);
    if (!QFile::exists(mark)) {
        state.SkipWithError("the program did not show its conversation");
        return;
    }
    QTest::qWait(3000);
    for (auto _ : state)
        report(state, program.processId());
    reportSettled(state, program.processId(), 3000);
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
}

// Makes pages up to `count`, each showing `messages` of the transcript, lets the engine settle, and
// reports.
void measure(benchmark::State &state, int count, int messages)
{
    while (int(pages.size()) < count) {
        pages.push_back(std::make_unique<BenchPage>(windowSizes[pages.size()]));
        if (!pages.back()->ready) {
            state.SkipWithError("the page did not load");
            return;
        }
    }
    for (const auto &page : pages) {
        if (messages > 0)
            page->callAndWait(
                ChatBridgeCall::initMessage(transcript(messages / 2), {}, QString(), QStringLiteral("s")));
    }
    QTest::qWait(3000);
    for (auto _ : state)
        report(state, getpid());
    reportSettled(state, getpid(), 3000);
}

void BM_OneEmptyPage(benchmark::State &state)
{
    measure(state, 1, 0);
}
// A long conversation as the program opens it: its newest page of messages.
void BM_OnePageOpenedConversation(benchmark::State &state)
{
    measure(state, 1, ChatTranscript::pageSize);
}
// The same after the reader scrolled back through 200 messages.
void BM_OnePage200Messages(benchmark::State &state)
{
    measure(state, 1, 200);
}
void BM_ThreePages200Messages(benchmark::State &state)
{
    measure(state, 3, 200);
}

// The pages' windows hidden until their pages are discarded (the program waits two minutes; here 0.1 s),
// then the first window shown again: its first repaint, and its transcript back on screen (the page loaded
// again, its "init", the newest page of messages sent again, and its painted frame), in milliseconds.
void BM_HiddenPagesDiscarded(benchmark::State &state)
{
    if (pages.empty()) {
        state.SkipWithError("no pages to hide");
        return;
    }
    for (const auto &page : pages) {
        page->model.setDiscardAfterHiddenMs(100);
        page->model.web()->hide();
    }
    QElapsedTimer clock;
    clock.start();
    const auto allDiscarded = [] {
        return std::all_of(pages.cbegin(), pages.cend(),
                           [](const auto &page) { return page->model.isDiscarded(); });
    };
    while (!allDiscarded() && clock.elapsed() < 30000)
        QTest::qWait(20);
    if (!allDiscarded()) {
        state.SkipWithError("the hidden pages were not discarded");
        return;
    }
    QTest::qWait(3000);
    for (auto _ : state)
        report(state, getpid());

    BenchPage &shown = *pages.front();
    shown.ready = false;
    RepaintClock repaint(shown.model.web());
    shown.model.web()->show();
    while (!shown.ready && repaint.clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    shown.callAndWait(ChatBridgeCall::initMessage(transcript(ChatTranscript::pageSize / 2), {}, QString(),
                                                  QStringLiteral("s")));
    if (!shown.ready || waitForPageFrame(shown.model, QStringLiteral("performance.now()")) < 0) {
        state.SkipWithError("the page did not come back");
        return;
    }
    state.counters["shown_first_repaint_ms"] = repaint.firstPaintMs;
    state.counters["shown_content_ms"] = double(repaint.clock.elapsed());
}

BENCHMARK(BM_IdleWithoutPage)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FloorEmptyWebEngineWindow)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OneEmptyPage)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OnePageOpenedConversation)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OnePage200Messages)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ThreePages200Messages)->UseManualTime()->Iterations(1);
BENCHMARK(BM_HiddenPagesDiscarded)->UseManualTime()->Iterations(1);
// Last: making its store grows this process, which the in-process figures above count.
BENCHMARK(BM_ProgramChatWindow)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv, [] { pages.clear(); });
}
