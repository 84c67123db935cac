/*
 * Reduces the user's first interface locale to a short language code and a writing direction, and
 * finds a name to show for a code. The locale is split into parts, codeFor() keeps only those that
 * matter, and current() holds the result in a function-local static that the current-language
 * functions read.
 */
#include "Foundation/Text/InterfaceLanguage.h"

#include <QHash>
#include <QStringList>

#include <unicode/uloc.h>

namespace InterfaceLanguage {

namespace {
const Code &current()
{
    // Initialised once, even with several threads calling; a later change of the default locale is
    // not picked up.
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
    // The C locale leaves the language empty, which codeFor() turns into "en".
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
    // The direction follows from the language alone, without script or region.
    const bool rightToLeft = QLocale(language).textDirection() == Qt::RightToLeft;
    if (language == QLatin1String("zh"))
        return {QStringLiteral("zh-") + (script.isEmpty() ? QStringLiteral("Hans") : script), rightToLeft};
    static const QHash<QString, QStringList> regional{
        {QStringLiteral("pt"), {QStringLiteral("PT"), QStringLiteral("BR")}},
        {QStringLiteral("fr"), {QStringLiteral("CA")}},
        {QStringLiteral("es"), {QStringLiteral("419")}},
        {QStringLiteral("en"), {QStringLiteral("AU"), QStringLiteral("GB"), QStringLiteral("IN")}},
    };
    // A language missing from the table yields an empty list. "es" with "419" gives "es-419", with
    // "MX" just "es".
    if (regional.value(language).contains(region))
        return {language + QLatin1Char('-') + region, rightToLeft};
    return {language, rightToLeft};
}

QString displayNameFor(const QString &code)
{
    if (code.endsWith(QLatin1String("zh-Hant")))
        return QStringLiteral("繁體中文");
    if (code.endsWith(QLatin1String("zh-Hans")))
        return QStringLiteral("简体中文");
    // ICU names a locale in its own language, with the region where the code has one.
    QByteArray id = code.toLatin1();
    id.replace('-', '_');
    // A name longer than 128 units makes ICU report an overflow error, which ends in "English"
    // below.
    UChar name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(id.constData(), id.constData(), name, 128, &status);
    // The length is passed on, so the text needs no terminating zero.
    const QString result = U_SUCCESS(status) && length > 0
                               ? QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length)
                               : QString();
    // ICU answers an unknown code with the code itself.
    if (result.isEmpty() || result == code || result == QString::fromLatin1(id))
        return QStringLiteral("English");
    return result;
}

QLocale uiLocale()
{
    const QStringList languages = QLocale().uiLanguages();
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
