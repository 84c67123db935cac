#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/Text/Cld2LanguageIdentifier.h"

#include <benchmark/benchmark.h>

// The automatic translation target of a 6,000-character text mixing English, German and Chinese
// paragraphs: it is worked out on every keystroke while the translate prompt targets "Auto". Target:
// under 2 ms. The second case also reads the interface locale, as the program does.
namespace {
QString mixedText()
{
    const QStringList paragraphs{
        QStringLiteral(
            "The quarterly report shows steady growth in every region. Sales rose by twelve percent, "
            "while costs stayed flat. Please review the attached figures before Monday's meeting. "),
        QStringLiteral(
            "Der Bericht zeigt ein stetiges Wachstum in allen Regionen. Die Kosten blieben stabil, "
            "und das Team hat die Ziele erreicht. Bitte prüfen Sie die Zahlen vor dem Treffen. "),
        QString::fromUtf8("季度报告显示各地区均稳步增长。销售额增长了百分之十二，而成本保持不变。"
                          "请在周一的会议之前查看附件中的数据。"),
    };
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += paragraphs.at(i % paragraphs.size());
    return text.left(6000);
}

void BM_SuggestedTarget(benchmark::State &state)
{
    const QString text = mixedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LanguageCode::suggestedTarget(text, LanguageCode::Code::en, Cld2LanguageIdentifier::shared()));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_SuggestedTarget)->Unit(benchmark::kMicrosecond);

void BM_SuggestedTargetWithLocale(benchmark::State &state)
{
    const QString text = mixedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(LanguageCode::suggestedTarget(text));
}
BENCHMARK(BM_SuggestedTargetWithLocale)->Unit(benchmark::kMicrosecond);
} // namespace
