/*
 * Maps each language to its raw value, native name and English name through one table, and works
 * out which language a text should be translated into. The enum value of a code is its row in the
 * table, so lookups by code are a plain index and lookups by raw value a linear scan. The
 * suggested target builds on both: it takes the system language from the interface locale,
 * identifies the text's language, and compares the two.
 */
#include "Core/QuickAsk/LanguageCode.h"

#include "Foundation/Text/Cld2LanguageIdentifier.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Foundation/Text/MajorityLanguage.h"

#include <array>

namespace {
struct Names
{
    const char *rawValue;
    const char *nativeName; // UTF-8
    const char *englishName;
};

// Indexed by LanguageCode::Code.
constexpr std::array<Names, 52> kNames{{
    {"auto", "", ""},
    {"en", "English", "English"},
    {"zh_CN", "中文(简体)", "Chinese(Simplified)"},
    {"zh_TW", "中文(繁體)", "Chinese(Traditional)"},
    {"es", "Español", "Spanish"},
    {"fr", "Français", "French"},
    {"ja", "日本語", "Japanese"},
    {"de", "Deutsch", "German"},
    {"pt", "Português", "Portuguese"},
    {"ar", "العربية", "Arabic"},
    {"ru", "Русский", "Russian"},
    {"it", "Italiano", "Italian"},
    {"ko", "한국어", "Korean"},
    {"hi", "हिन्दी", "Hindi"},
    {"nl", "Nederlands", "Dutch"},
    {"pl", "Polski", "Polish"},
    {"am", "አማርኛ", "Amharic"},
    {"bg", "Български", "Bulgarian"},
    {"bn", "বাংলা", "Bengali"},
    {"ca", "Català", "Catalan"},
    {"cs", "Čeština", "Czech"},
    {"da", "Dansk", "Danish"},
    {"el", "Ελληνικά", "Greek"},
    {"et", "Eesti", "Estonian"},
    {"fa", "فارسی", "Persian"},
    {"fi", "Suomi", "Finnish"},
    {"fil", "Filipino", "Filipino"},
    {"gu", "ગુજરાતી", "Gujarati"},
    {"he", "עברית", "Hebrew"},
    {"hr", "Hrvatski", "Croatian"},
    {"hu", "Magyar", "Hungarian"},
    {"id", "Indonesia", "Indonesian"},
    {"kn", "ಕನ್ನಡ", "Kannada"},
    {"lt", "Lietuvių", "Lithuanian"},
    {"lv", "Latviešu", "Latvian"},
    {"ml", "മലയാളം", "Malayalam"},
    {"mr", "मराठी", "Marathi"},
    {"ms", "Bahasa Melayu", "Malay"},
    {"no", "Norsk", "Norwegian"},
    {"ro", "Română", "Romanian"},
    {"sk", "Slovenčina", "Slovak"},
    {"sl", "Slovenščina", "Slovenian"},
    {"sr", "Српски", "Serbian"},
    {"sv", "Svenska", "Swedish"},
    {"sw", "Kiswahili", "Swahili"},
    {"ta", "தமிழ்", "Tamil"},
    {"te", "తెలుగు", "Telugu"},
    {"th", "ไทย", "Thai"},
    {"tr", "Türkçe", "Turkish"},
    {"uk", "Українська", "Ukrainian"},
    {"ur", "اردو", "Urdu"},
    {"vi", "Tiếng Việt", "Vietnamese"},
}};

// Does no bounds check: the row order and count must match the enum, so a language is added at the
// same position in both.
const Names &namesOf(LanguageCode code)
{
    return kNames[size_t(code.code())];
}
} // namespace

std::optional<LanguageCode> LanguageCode::fromRawValue(const QString &rawValue)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        // Compares the whole string, so "zh-CN" or "EN" finds no row, and neither does an empty
        // string.
        if (rawValue == QLatin1String(kNames[i].rawValue))
            return LanguageCode(Code(i));
    }
    return std::nullopt;
}

const QList<LanguageCode> &LanguageCode::allCases()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; `Auto` is the first element.
    static const QList<LanguageCode> cases = [] {
        QList<LanguageCode> list;
        for (size_t i = 0; i < kNames.size(); ++i)
            list.append(LanguageCode(Code(i)));
        return list;
    }();
    return cases;
}

QString LanguageCode::rawValue() const
{
    return QString::fromLatin1(namesOf(*this).rawValue);
}

QString LanguageCode::nativeName() const
{
    // The table's names for `Auto` are empty, so its label comes from the translations instead.
    if (m_code == Code::Auto)
        return tr("Auto");
    // These names hold multi-byte characters; the Latin-1 decoding used for the other two columns
    // would garble them.
    return QString::fromUtf8(namesOf(*this).nativeName);
}

QString LanguageCode::englishName() const
{
    return QString::fromLatin1(namesOf(*this).englishName);
}

LanguageCode LanguageCode::systemLanguage()
{
    const InterfaceLanguage::LocaleParts parts = InterfaceLanguage::partsOf(InterfaceLanguage::uiLocale());
    return systemLanguage(parts.language, parts.script);
}

LanguageCode LanguageCode::systemLanguage(const QString &language, const QString &script)
{
    QString raw = language;
    // "zh" alone is no raw value, so Chinese needs a region suffix: "zh" with "Hant" becomes
    // "zh_TW", while other languages are looked up unchanged.
    if (language == QLatin1String("zh"))
        raw += script.isEmpty() || script == QLatin1String("Hans") ? QStringLiteral("_CN")
                                                                   : QStringLiteral("_TW");
    return fromRawValue(raw).value_or(Code::en);
}

std::optional<LanguageCode> LanguageCode::suggestedTarget(const std::optional<QString> &text)
{
    return suggestedTarget(text, systemLanguage(), Cld2LanguageIdentifier::shared());
}

std::optional<LanguageCode> LanguageCode::suggestedTarget(const std::optional<QString> &text,
                                                          LanguageCode system,
                                                          const LanguageIdentifier &identifier)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // Starting from the system language makes an unrecognised text count as one the user already
    // reads, which leads to the last line's fallback.
    LanguageCode textLanguage = system;
    if (const auto recognised = majorityLanguage(*text, identifier)) {
        // The identifier's Chinese tags use a hyphen and would match no raw value, so they are
        // caught before the lookup.
        if (recognised->startsWith(QLatin1String("zh-")))
            textLanguage = Code::zh_CN;
        else
            textLanguage = fromRawValue(*recognised).value_or(system);
    }
    // With German as the system language, a text recognised as "fr" gives de, and a text
    // recognised as "de" falls through to en.
    if (textLanguage != system)
        return system;
    return system == Code::en ? Code::fr : Code::en;
}
