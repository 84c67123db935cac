/*
 * Cuts a text into pieces, asks the identifier about each and returns the language named most
 * often. Each piece has one vote whatever its length, and pieces without an answer have none.
 */
#include "App/Text/MajorityLanguage.h"

#include "App/Text/PerceivedCharacters.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {
// Sentences, or the words of the text (no spaces or punctuation between them).
QStringList pieces(const QString &text, QTextBoundaryFinder::BoundaryType type)
{
    QStringList result;
    QTextBoundaryFinder finder(type, text);
    qsizetype start = 0;
    // For words, a stretch is kept only if a word ends at its right edge: "Hi, you" yields "Hi"
    // and "you". The start moves on after a dropped stretch too, or the gap would join the next
    // word.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QString piece = text.mid(start, end - start).trimmed();
        const bool item = type == QTextBoundaryFinder::Sentence
                              ? !piece.isEmpty()
                              : finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem);
        if (item)
            result.append(piece);
        start = end;
    }
    return result;
}
} // namespace

std::optional<QString> majorityLanguage(const QString &text, const LanguageIdentifier &identifier)
{
    // Exactly 100 characters still go word by word; 101 go by sentence.
    const auto type =
        PerceivedCharacters::count(text) > 100 ? QTextBoundaryFinder::Sentence : QTextBoundaryFinder::Word;
    QList<std::pair<QString, int>> counts; // in order of first appearance
    for (const QString &piece : pieces(text, type)) {
        const auto language = identifier.dominantLanguage(piece);
        if (!language)
            continue;
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [&](const auto &entry) { return entry.first == *language; });
        if (found == counts.end())
            counts.append({*language, 1});
        else
            ++found->second;
    }
    if (counts.isEmpty())
        return std::nullopt;
    // max_element returns the first of equal maxima, so on a tie the language that appeared first
    // wins.
    return std::max_element(counts.cbegin(), counts.cend(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}
