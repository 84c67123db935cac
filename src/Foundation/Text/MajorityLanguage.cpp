#include "Foundation/Text/MajorityLanguage.h"

#include "Foundation/Text/PerceivedCharacters.h"

#include <QList>

#include <unicode/ubrk.h>

namespace {
using Piece = LanguageIdentifier::Piece;

// The sentences of the text, or its words (pieces with a letter in them: no spaces, punctuation or
// numbers), cut by ICU, whose dictionaries find the words of Chinese and Japanese. Blanks around a piece
// are left out.
QList<Piece> pieces(const QString &text, UBreakIteratorType type)
{
    QList<Piece> result;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iterator =
        ubrk_open(type, "", reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return result;
    int32_t start = ubrk_first(iterator);
    for (int32_t end = ubrk_next(iterator); end != UBRK_DONE; start = end, end = ubrk_next(iterator)) {
        if (type == UBRK_WORD && ubrk_getRuleStatus(iterator) < UBRK_WORD_LETTER)
            continue;
        qsizetype first = start;
        qsizetype last = end;
        while (first < last && text.at(first).isSpace())
            ++first;
        while (last > first && text.at(last - 1).isSpace())
            --last;
        if (first < last)
            result.append({first, last - first});
    }
    ubrk_close(iterator);
    return result;
}
} // namespace

std::optional<QString> majorityLanguage(const QString &text, const LanguageIdentifier &identifier)
{
    const bool sentences = PerceivedCharacters::count(text) > 100;
    const QList<Piece> found = pieces(text, sentences ? UBRK_SENTENCE : UBRK_WORD);
    // Sentences are recognised together, in one pass over the text; a word is recognised alone, not by
    // the words around it.
    QList<std::optional<QString>> languages;
    if (sentences) {
        languages = identifier.dominantLanguages(text, found);
    } else {
        for (const Piece &piece : found)
            languages.append(identifier.dominantLanguage(text.mid(piece.start, piece.length)));
    }
    QList<std::pair<QString, int>> counts; // in order of first appearance
    for (const auto &language : std::as_const(languages)) {
        if (!language)
            continue;
        auto entry =
            std::find_if(counts.begin(), counts.end(), [&](const auto &e) { return e.first == *language; });
        if (entry == counts.end())
            counts.append({*language, 1});
        else
            ++entry->second;
    }
    if (counts.isEmpty())
        return std::nullopt;
    return std::max_element(counts.cbegin(), counts.cend(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}
