/*
 * Names the dominant language of a text or of its pieces as a tag. For pieces, the whole text is
 * converted to UTF-8 with an offset table, cld2 splits it into runs with byte offsets, and each
 * piece takes the language that covers most of its bytes. A piece no run names goes through the
 * single-text path, which asks cld2 again and then falls back on the script of the letters. Pieces
 * must lie within the text and come in order of their start.
 */
#include "Foundation/Text/Cld2LanguageIdentifier.h"

#include <cld2/internal/compact_lang_det_impl.h>
#include <cld2/public/compact_lang_det.h>

#include <algorithm>
#include <cstdio> // compact_lang_det.h uses FILE without including it

namespace {
// Languages whose writing system names them well enough where the statistics give no answer.
std::optional<QString> scriptGuess(const QString &text)
{
    // The first letter in a listed script decides; others, Latin ones included, are passed over,
    // so "abc привет" gives "ru". Halves of surrogate pairs are not letters to QChar and are
    // passed over too.
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        switch (c.script()) {
        case QChar::Script_Han:
            return QStringLiteral("zh-Hans");
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return QStringLiteral("ja");
        case QChar::Script_Hangul:
            return QStringLiteral("ko");
        case QChar::Script_Thai:
            return QStringLiteral("th");
        case QChar::Script_Hebrew:
            return QStringLiteral("he");
        case QChar::Script_Greek:
            return QStringLiteral("el");
        case QChar::Script_Arabic:
            return QStringLiteral("ar");
        case QChar::Script_Cyrillic:
            return QStringLiteral("ru");
        case QChar::Script_Devanagari:
            return QStringLiteral("hi");
        case QChar::Script_Ethiopic:
            return QStringLiteral("am");
        default:
            break;
        }
    }
    return std::nullopt;
}

// The text as UTF-8, with the UTF-8 offset of every UTF-16 position (and of the end). A lone surrogate
// becomes U+FFFD, so cld2 always gets valid input.
struct Utf8Text
{
    QByteArray bytes;
    QList<int> offsets;
};

// For "aé😀" the offsets are 0, 1, 3, 3 and 7: both halves of a surrogate pair point at the start
// of its four bytes, and the last entry is the end.
Utf8Text toUtf8(const QString &text)
{
    Utf8Text result;
    // One UTF-16 unit needs at most three bytes, as the four-byte form takes two units, so the
    // buffer never grows in the loop.
    result.bytes.reserve(text.size() * 3);
    result.offsets.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.offsets.append(int(result.bytes.size()));
        char32_t code = text.at(i).unicode();
        // The i + 1 test keeps a high surrogate at the very end from reading past the text; it
        // then counts as lone.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(char16_t(code), text.at(i + 1).unicode());
            result.offsets.append(int(result.bytes.size()));
            ++i;
        } else if (QChar::isSurrogate(code)) {
            code = QChar::ReplacementCharacter;
        }
        // Each further byte carries six bits: é, 0xE9, becomes 0xC3 0xA9.
        if (code < 0x80) {
            result.bytes.append(char(code));
        } else if (code < 0x800) {
            result.bytes.append(char(0xC0 | (code >> 6)));
            result.bytes.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.bytes.append(char(0xE0 | (code >> 12)));
            result.bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
            result.bytes.append(char(0x80 | (code & 0x3F)));
        } else {
            result.bytes.append(char(0xF0 | (code >> 18)));
            result.bytes.append(char(0x80 | ((code >> 12) & 0x3F)));
            result.bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
            result.bytes.append(char(0x80 | (code & 0x3F)));
        }
    }
    result.offsets.append(int(result.bytes.size()));
    return result;
}

// cld2's codes as BCP 47 tags: simplified Chinese carries its script, Hebrew its current code.
std::optional<QString> tagOf(CLD2::Language language)
{
    if (language == CLD2::UNKNOWN_LANGUAGE)
        return std::nullopt;
    const QString code = QString::fromLatin1(CLD2::LanguageCode(language));
    if (code == QLatin1String("zh"))
        return QStringLiteral("zh-Hans");
    if (code == QLatin1String("iw"))
        return QStringLiteral("he");
    if (code.isEmpty() || code == QLatin1String("un"))
        return std::nullopt;
    return code;
}
} // namespace

const Cld2LanguageIdentifier &Cld2LanguageIdentifier::shared()
{
    static const Cld2LanguageIdentifier identifier;
    return identifier;
}

QList<std::optional<QString>> Cld2LanguageIdentifier::dominantLanguages(const QString &text,
                                                                        const QList<Piece> &pieces) const
{
    const Utf8Text utf8 = toUtf8(text);
    CLD2::Language languages[3];
    int percents[3];
    double scores[3];
    CLD2::ResultChunkVector chunks;
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    // Finish: name the runs of the whole text, not only of the part it needs for its overall answer.
    CLD2::ExtDetectLanguageSummaryCheckUTF8(utf8.bytes.constData(), int(utf8.bytes.size()), true, nullptr,
                                            CLD2::kCLDFlagBestEffort | CLD2::kCLDFlagFinish, languages,
                                            percents, scores, &chunks, &textBytes, &reliable, &validPrefix);
    QList<std::optional<QString>> result;
    result.reserve(pieces.size());
    auto chunk = chunks.cbegin();
    for (const Piece &piece : pieces) {
        const int begin = utf8.offsets.at(piece.start);
        const int end = utf8.offsets.at(piece.start + piece.length);
        // Pieces come in order: chunks wholly before this one are done with.
        while (chunk != chunks.cend() && chunk->offset + chunk->bytes <= begin)
            ++chunk;
        // Bytes of the piece per recognised language, in the order the languages are met.
        QList<std::pair<CLD2::Language, int>> covered;
        // A second iterator looks ahead, as a run reaching past this piece's end must still count
        // for the next one.
        for (auto c = chunk; c != chunks.cend() && c->offset < end; ++c) {
            const auto language = static_cast<CLD2::Language>(c->lang1);
            // Unknown runs are not counted, so a piece made up of them leaves the list empty and
            // is asked about alone.
            if (language == CLD2::UNKNOWN_LANGUAGE)
                continue;
            // Only the overlap counts: a piece at bytes 10 to 30 and a run at 20 to 45 share
            // min(30, 45) - max(10, 20) = 10 bytes.
            const int bytes = std::min(end, c->offset + c->bytes) - std::max(begin, c->offset);
            auto entry = std::find_if(covered.begin(), covered.end(),
                                      [&](const auto &e) { return e.first == language; });
            if (entry == covered.end())
                covered.append({language, bytes});
            else
                entry->second += bytes;
        }
        // max_element returns the first of equal entries, so on a tie the language met first wins.
        const auto best = std::max_element(covered.cbegin(), covered.cend(),
                                           [](const auto &a, const auto &b) { return a.second < b.second; });
        if (best != covered.cend())
            result.append(tagOf(best->first));
        else
            result.append(dominantLanguage(text.mid(piece.start, piece.length)));
    }
    return result;
}

std::optional<QString> Cld2LanguageIdentifier::dominantLanguage(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    CLD2::Language languages[3];
    int percents[3];
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    // No run vector is asked for, since only the summary language is used. The reliable flag is
    // not consulted: a best-effort answer stands even when cld2 doubts it.
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), int(utf8.size()), true, nullptr, CLD2::kCLDFlagBestEffort, languages, percents,
        scores, nullptr, &textBytes, &reliable, &validPrefix);
    if (const auto tag = tagOf(language))
        return tag;
    return scriptGuess(text);
}
