#include "Service/Stream/StreamParser.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

// Times the stream parser alone, on the calling thread (no network, no main thread, no store): feeding a
// recorded group answer to StreamParser::feed() and taking what changed after each step. The answer is
// 20,000 small pieces for three models, interleaved, after one opening piece per model that brings each
// answer to the given length (1 KB, 10 KB, 100 KB), fed in chunks of random size between 1 and the given
// maximum; what changed is kept until the next step, as when the main thread has not read it yet.
// "per_piece" is the time per piece: it must not follow the answer's length. Floor: none outside the parser
// (the same pieces at 1 KB are the reference; the ratio is 100 KB over 1 KB).
namespace {
constexpr int kPieces = 20000;
const QStringList kModels{QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4"), QStringLiteral("claude")};

QByteArray pieceEvent(const QString &model, const QString &text)
{
    const QJsonObject data{{QStringLiteral("text"), text},
                           {QStringLiteral("cid"), QStringLiteral("6f1c2a7e-cid")},
                           {QStringLiteral("message_id"), QStringLiteral("m-") + model},
                           {QStringLiteral("req_message_id"), QStringLiteral("q-1")},
                           {QStringLiteral("chat_model"), model}};
    const QJsonObject envelope{{QStringLiteral("code"), 0},
                               {QStringLiteral("data"), data},
                               {QStringLiteral("msg"), QStringLiteral("success")}};
    return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray recordedStream(int answerLength)
{
    QByteArray stream;
    for (const QString &model : kModels)
        stream += pieceEvent(model, QString(answerLength, QLatin1Char('a')));
    for (int i = 0; i < kPieces; ++i)
        stream += pieceEvent(kModels.at(i % kModels.size()), QStringLiteral(" word%1").arg(i % 97));
    stream += "data:[DONE]\n\n";
    return stream;
}

QList<QByteArrayView> chunks(const QByteArray &stream, int maxChunk)
{
    QRandomGenerator random(42);
    QList<QByteArrayView> result;
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype size = qMin<qsizetype>(random.bounded(1, maxChunk + 1), stream.size() - at);
        result.append(QByteArrayView(stream).sliced(at, size));
        at += size;
    }
    return result;
}
} // namespace

static void BM_StreamParser(benchmark::State &state)
{
    const QByteArray stream = recordedStream(int(state.range(0)));
    const QList<QByteArrayView> pieces = chunks(stream, int(state.range(1)));
    for (auto _ : state) {
        AINetwork::StreamParser parser(kModels);
        QList<AINetwork::CompletionText::ResultTextModel> delivered;
        for (const QByteArrayView chunk : pieces) {
            if (parser.feed(chunk).notify)
                delivered = parser.takeChanges();
        }
        parser.finish({});
        benchmark::DoNotOptimize(delivered);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["per_piece"] = benchmark::Counter(
        double(state.iterations()) * kPieces, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamParser)
    ->ArgNames({"answer_bytes", "max_chunk"})
    ->ArgsProduct({{1024, 10 * 1024, 100 * 1024}, {4096, 1}})
    ->Unit(benchmark::kMillisecond);
