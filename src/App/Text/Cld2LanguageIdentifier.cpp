/*
 * Finds a text's language with cld2 and, when that names none, falls back on the script of its
 * letters. Both ways answer in the tags LanguageIdentifier promises, and no answer comes back only
 * when both fail.
 */
#include "App/Text/Cld2LanguageIdentifier.h"

#include <cld2/public/compact_lang_det.h>
#include <cstdio> // compact_lang_det.h uses FILE without including it

namespace {
// Languages whose writing system names them well enough where the statistics give no answer.
std::optional<QString> scriptGuess(const QString &text)
{
    // The first letter in a listed script decides. Latin letters are passed over, so "OK да"
    // reaches the Cyrillic letter and gives "ru", while purely Latin text gives none.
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
    // "un" is cld2's code for an unknown language; passed on, it would look like a real tag and
    // keep the script guess from running.
    if (code.isEmpty() || code == QLatin1String("un"))
        return std::nullopt;
    return code;
}
} // namespace

const Cld2LanguageIdentifier &Cld2LanguageIdentifier::shared()
{
    // Made on first use and shared from then on; it holds no state, so callers cannot affect each
    // other.
    static const Cld2LanguageIdentifier identifier;
    return identifier;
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
    // cld2 fills three-element arrays with its top languages, so their size must stay 3. The
    // `true` marks the input as plain text, not HTML. Only the returned language is used: the
    // percentages, scores and reliability flag are ignored, so an unreliable answer counts too.
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), int(utf8.size()), true, nullptr, CLD2::kCLDFlagBestEffort, languages, percents,
        scores, nullptr, &textBytes, &reliable, &validPrefix);
    if (const auto tag = tagOf(language))
        return tag;
    return scriptGuess(text);
}
