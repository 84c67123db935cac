// The chat page under a streaming answer: time from an "updateMessages" call to the updated and laid-out
// DOM, with 200 messages (about 100 KB of Markdown) on the page.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_chatpage
#include "ViewTool/ChatBridgeCall.h"
#include "ViewTool/ChatMessageRecord.h"
#include "ViewTool/PageAddress.h"
#include "ViewTool/WebModel.h"
#include "ViewTool/WebPage.h"

#include "SampleAnswer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <chrono>
#include <memory>
#include <unistd.h>

namespace {

QList<ChatMessageRecord> transcript()
{
    QList<ChatMessageRecord> records;
    for (int i = 0; i < 100; ++i) {
        ChatMessageRecord question;
        question.id = QStringLiteral("q%1").arg(i);
        question.fromUser = true;
        question.content =
            QStringLiteral("Question %1: how do I group a list of records by one of their fields "
                           "and keep the groups in order?")
                .arg(i);
        question.createAt = QStringLiteral("Today 10:00");
        ChatMessageRecord answer;
        answer.id = QStringLiteral("a%1").arg(i);
        answer.content = sampleAnswer + sampleAnswer.left(300);
        answer.people = QStringLiteral("Writer");
        answer.model = QStringLiteral("gpt-4-turbo");
        answer.createAt = QStringLiteral("Today 10:00");
        records << question << answer;
    }
    return records;
}

struct Page
{
    WebModel model;
    bool ready = false;

    Page()
    {
        model.setOperatePageMessage([this](const PageMessage &message) {
            if (message.actionType() == QLatin1String("init"))
                ready = true;
        });
        model.web()->resize(900, 800);
        model.web()->show();
        model.load(PageAddress::pageUrl());
        QElapsedTimer clock;
        clock.start();
        while (!ready && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Evaluates the call and reads the layout in one script, and waits for its answer. Returns the time
    // the page itself spent (milliseconds); the caller times the whole round trip.
    double callAndWait(const ChatBridgeCall &call)
    {
        double inPage = 0;
        QEventLoop loop;
        model.page()->runJavaScript(
            QStringLiteral("(() => { const t = performance.now(); ") + call.script() +
                QStringLiteral("; document.getElementById('transcript').offsetHeight; "
                               "return performance.now() - t; })()"),
            QWebEngineScript::MainWorld, [&loop, &inPage](const QVariant &value) {
                inPage = value.toDouble();
                loop.quit();
            });
        loop.exec();
        return inPage;
    }
};

std::unique_ptr<Page> sharedPage;

Page &page()
{
    if (!sharedPage)
        sharedPage = std::make_unique<Page>();
    return *sharedPage;
}

// `all` false: the update carries the tracked newest messages (question and growing answer), as the
// transcript view sends them; true: every message of the transcript.
void streamingUpdate(benchmark::State &state, bool all)
{
    Page &p = page();
    if (!p.ready) {
        state.SkipWithError("the page did not load");
        return;
    }
    QList<ChatMessageRecord> records = transcript();
    p.callAndWait(ChatBridgeCall::initMessage(records, QStringList{QStringLiteral("a99")}, QString(),
                                              QStringLiteral("s")));
    const QString growing = sampleAnswer.repeated(8);
    int length = 0;
    double inPage = 0;
    for (auto _ : state) {
        length = (length + 60) % growing.size();
        records.last().content = growing.left(length);
        records.last().isProcessing = true;
        const QList<ChatMessageRecord> sent = all ? records : records.mid(records.size() - 2);
        const ChatBridgeCall call =
            ChatBridgeCall::updateMessages(sent, {QStringLiteral("a99")}, QStringLiteral("s"));
        const auto start = std::chrono::steady_clock::now();
        inPage += p.callAndWait(call);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["in_page_ms"] = benchmark::Counter(inPage / double(state.iterations()));
}

void BM_UpdateTrackedMessages(benchmark::State &state)
{
    streamingUpdate(state, false);
}
void BM_UpdateWholeTranscript(benchmark::State &state)
{
    streamingUpdate(state, true);
}

BENCHMARK(BM_UpdateTrackedMessages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_UpdateWholeTranscript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    // The engine's sandbox refuses to run as root (containers, CI).
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebModel::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedPage.reset(); // before the engine's profile goes with the application
    return 0;
}
