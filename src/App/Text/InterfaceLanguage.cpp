/*
 * Reduces the system's interface locale to a language code, a text direction and a native display
 * name. The locale is split into parts, codeFor() chooses the code from them, and displayNameFor()
 * turns a code into a name. The code and direction are worked out once and kept.
 */
#include "App/Text/InterfaceLanguage.h"

#include <QHash>
#include <QStringList>

namespace InterfaceLanguage {

namespace {
// Evaluated on the first call only, so a locale changed later does not show until the program
// restarts.
const Code &current()
{
    static const Code code = [] {
        const LocaleParts parts = partsOf(uiLocale());
        return codeFor(parts.language, parts.script, parts.region);
    }();
    return code;
}
} // namespace

LocaleParts partsOf(const QLocale &locale)
{
    LocaleParts parts;
    // The C locale has no real language; its part stays empty, which codeFor() turns into "en".
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage)
        parts.language = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        parts.script = QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        parts.region = QLocale::territoryToCode(locale.territory());
    return parts;
}

Code codeFor(const QString &language, const QString &script, const QString &region)
{
    if (language.isEmpty())
        return {QStringLiteral("en"), false};
    const bool rightToLeft = QLocale(language).textDirection() == Qt::RightToLeft;
    // Chinese is told apart by script and its region is dropped: zh, Hant, TW gives "zh-Hant", and
    // a missing script counts as Hans.
    if (language == QLatin1String("zh"))
        return {QStringLiteral("zh-") + (script.isEmpty() ? QStringLiteral("Hans") : script), rightToLeft};
    // Only these regions stay in the code: pt with BR gives "pt-BR", but de with AT gives "de".
    static const QHash<QString, QStringList> regional{
        {QStringLiteral("pt"), {QStringLiteral("PT"), QStringLiteral("BR")}},
        {QStringLiteral("fr"), {QStringLiteral("CA")}},
        {QStringLiteral("es"), {QStringLiteral("419")}},
        {QStringLiteral("en"), {QStringLiteral("AU"), QStringLiteral("GB"), QStringLiteral("IN")}},
    };
    if (regional.value(language).contains(region))
        return {language + QLatin1Char('-') + region, rightToLeft};
    return {language, rightToLeft};
}

QString displayNameFor(const QString &code)
{
    // The Chinese names are fixed by script and tested first, as QLocale's language name alone
    // would not tell the two apart.
    if (code.endsWith(QLatin1String("zh-Hant")))
        return QStringLiteral("繁體中文");
    if (code.endsWith(QLatin1String("zh-Hans")))
        return QStringLiteral("简体中文");
    const QLocale locale(code);
    QString name = locale.language() == QLocale::C ? QString() : locale.nativeLanguageName();
    // A code QLocale does not know becomes the C locale, whose empty name ends here as "English".
    if (name.isEmpty())
        return QStringLiteral("English");
    // The territory is added only when the code carries a subtag, since QLocale fills in a default
    // territory even for a plain "fr".
    if (code.contains(QLatin1Char('-')) && !locale.nativeTerritoryName().isEmpty())
        name += QStringLiteral(" (") + locale.nativeTerritoryName() + QLatin1Char(')');
    return name;
}

QLocale uiLocale()
{
    const QStringList languages = QLocale().uiLanguages();
    // The list is in order of preference, so the first entry is the user's own choice.
    return languages.isEmpty() ? QLocale() : QLocale(languages.first());
}

QString currentLanguageCode()
{
    return current().code;
}

bool isRightToLeft()
{
    return current().rightToLeft;
}

QString currentLanguageDisplayName()
{
    return displayNameFor(currentLanguageCode());
}

} // namespace InterfaceLanguage
