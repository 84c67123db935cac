/*
 * Works out the English name of the language a chat prompt should use. promptLanguage reads one
 * setting: a language code goes through englishName and its fixed table, while the value "auto"
 * hands the choice to the caller's language. An unset setting, an unknown code and an automatic
 * choice without a caller's language end in the same fallback, so callers need not handle a
 * missing result.
 */
#include "App/ChatManage/ChatPromptLanguage.h"

#include "App/Base/SettingsStore.h"

#include <QHash>

namespace ChatPromptLanguage {

namespace {
const QString kEnglish = QStringLiteral("English");

// The table is built on the first call and shared from then on. It is const and lives until the
// program ends, so the returned reference and iterators into it stay usable.
const QHash<QString, QString> &englishNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("zh_CN"), QStringLiteral("Chinese(Simplified)")},
        {QStringLiteral("zh_TW"), QStringLiteral("Chinese(Traditional)")},
        {QStringLiteral("es"), QStringLiteral("Spanish")},
        {QStringLiteral("fr"), QStringLiteral("French")},
        {QStringLiteral("ja"), QStringLiteral("Japanese")},
        {QStringLiteral("de"), QStringLiteral("German")},
        {QStringLiteral("pt"), QStringLiteral("Portuguese")},
        {QStringLiteral("ar"), QStringLiteral("Arabic")},
        {QStringLiteral("ru"), QStringLiteral("Russian")},
        {QStringLiteral("it"), QStringLiteral("Italian")},
        {QStringLiteral("ko"), QStringLiteral("Korean")},
        {QStringLiteral("hi"), QStringLiteral("Hindi")},
        {QStringLiteral("nl"), QStringLiteral("Dutch")},
        {QStringLiteral("pl"), QStringLiteral("Polish")},
        {QStringLiteral("am"), QStringLiteral("Amharic")},
        {QStringLiteral("bg"), QStringLiteral("Bulgarian")},
        {QStringLiteral("bn"), QStringLiteral("Bengali")},
        {QStringLiteral("ca"), QStringLiteral("Catalan")},
        {QStringLiteral("cs"), QStringLiteral("Czech")},
        {QStringLiteral("da"), QStringLiteral("Danish")},
        {QStringLiteral("el"), QStringLiteral("Greek")},
        {QStringLiteral("et"), QStringLiteral("Estonian")},
        {QStringLiteral("fa"), QStringLiteral("Persian")},
        {QStringLiteral("fi"), QStringLiteral("Finnish")},
        {QStringLiteral("fil"), QStringLiteral("Filipino")},
        {QStringLiteral("gu"), QStringLiteral("Gujarati")},
        {QStringLiteral("he"), QStringLiteral("Hebrew")},
        {QStringLiteral("hr"), QStringLiteral("Croatian")},
        {QStringLiteral("hu"), QStringLiteral("Hungarian")},
        {QStringLiteral("id"), QStringLiteral("Indonesian")},
        {QStringLiteral("kn"), QStringLiteral("Kannada")},
        {QStringLiteral("lt"), QStringLiteral("Lithuanian")},
        {QStringLiteral("lv"), QStringLiteral("Latvian")},
        {QStringLiteral("ml"), QStringLiteral("Malayalam")},
        {QStringLiteral("mr"), QStringLiteral("Marathi")},
        {QStringLiteral("ms"), QStringLiteral("Malay")},
        {QStringLiteral("no"), QStringLiteral("Norwegian")},
        {QStringLiteral("ro"), QStringLiteral("Romanian")},
        {QStringLiteral("sk"), QStringLiteral("Slovak")},
        {QStringLiteral("sl"), QStringLiteral("Slovenian")},
        {QStringLiteral("sr"), QStringLiteral("Serbian")},
        {QStringLiteral("sv"), QStringLiteral("Swedish")},
        {QStringLiteral("sw"), QStringLiteral("Swahili")},
        {QStringLiteral("ta"), QStringLiteral("Tamil")},
        {QStringLiteral("te"), QStringLiteral("Telugu")},
        {QStringLiteral("th"), QStringLiteral("Thai")},
        {QStringLiteral("tr"), QStringLiteral("Turkish")},
        {QStringLiteral("uk"), QStringLiteral("Ukrainian")},
        {QStringLiteral("ur"), QStringLiteral("Urdu")},
        {QStringLiteral("vi"), QStringLiteral("Vietnamese")},
    };
    return names;
}
} // namespace

QString settingsKey()
{
    return QStringLiteral("ChatPrompt.translateLanguageCode");
}

// Codes are matched exactly, case and underscore included: "zh_CN" gives "Chinese(Simplified)",
// but "zh-CN" and "zh" give none. Choosing a fallback is left to the caller.
std::optional<QString> englishName(const QString &code)
{
    const auto found = englishNames().constFind(code);
    if (found == englishNames().constEnd())
        return std::nullopt;
    return *found;
}

// A stored code outranks translateLang: with "fr" stored and "German" passed the result is
// "French", and with "auto" stored it is "German". translateLang is returned as passed, not looked
// up in the table, so it should already be a language name rather than a code.
QString promptLanguage(const SettingsStore &defaults, const std::optional<QString> &translateLang)
{
    const std::optional<QString> stored = defaults.stringValue(settingsKey());
    if (!stored)
        return kEnglish;
    // This test has to precede the lookup: "auto" is no key of the table, so it would otherwise
    // fall back to English and translateLang would never be used.
    if (*stored == QLatin1String("auto"))
        return translateLang.value_or(kEnglish);
    return englishName(*stored).value_or(kEnglish);
}

} // namespace ChatPromptLanguage
