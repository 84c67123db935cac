/*
 * Fills a template in one left-to-right scan: `position` marks how far the template is consumed,
 * the text before the next placeholder is copied, and the replacement goes to `result` without
 * being scanned itself. Language names are worked out on the side, from the provider and the
 * settings for a translate prompt and from ICU for the interface language.
 */
#include "Core/Prompts/PromptTemplate.h"

#include "Foundation/Settings/SettingsStore.h"
#include "Store/Entities/AIPrompt.h"
#include "Core/Prompts/DefaultPrompts.h"
#include "Foundation/Text/InterfaceLanguage.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {
const QString kEnglish = QStringLiteral("English");
const QString kQuotedText = QStringLiteral(R"("""${text}""")");
const QString kSelection = QStringLiteral("${selection}");
const QString kInput = QStringLiteral("${input}");
const QString kLang = QStringLiteral("${lang}");
const QString kFormatArgument = QStringLiteral("%@");

// ICU strings hold UTF-16 as QString does, but their buffer need not end in a null, so the length
// is passed along; the characters are copied.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
} // namespace

PromptTemplate::Template PromptTemplate::templateOf(const AIPrompt &prompt)
{
    return {prompt.prompt(), prompt.keyValue(), prompt.uniqueId()};
}

QString PromptTemplate::fillTemplate(const AIPrompt &prompt, const QString &input,
                                     const LanguageProvider &provider, const SettingsStore &defaults)
{
    return fillTemplate(templateOf(prompt), input, provider, defaults);
}

QString PromptTemplate::fillTemplate(const Template &prompt, const QString &input,
                                     const LanguageProvider &provider, const SettingsStore &defaults)
{
    const QString &templateText = prompt.templateText;
    // Worked out on first need only: the translate language may ask the provider.
    std::optional<QString> language;
    auto languageFor = [&]() -> const QString & {
        if (!language)
            language = languageName(prompt.key, provider, defaults);
        return *language;
    };
    // The local Translate prompt says "%@" where its service key's prompt says "${lang}".
    const bool fillsFormatArgument =
        DefaultPrompts::isLocalDefault(prompt.uniqueId, prompt.key.value_or(QString()));
    // The prompt's own key may differ from the service key found by its uniqueId, so this language
    // is cached apart from `language`.
    std::optional<QString> formatLanguage;
    auto formatLanguageFor = [&]() -> const QString & {
        if (!formatLanguage)
            formatLanguage = languageName(DefaultPrompts::defaultKeysByUniqueId().value(prompt.uniqueId),
                                          provider, defaults);
        return *formatLanguage;
    };

    QString result;
    result.reserve(templateText.size() + input.size());
    bool inputPlaced = false;
    qsizetype position = 0;
    // With `Translate to %@: """${text}"""` in a local built-in, the first turn finds "%@" at 13
    // and moves to 15; the next finds "$" at 20, steps back to the quotes at 17, puts in the input
    // and ends at 30, the template's length.
    while (position < templateText.size()) {
        const qsizetype dollar = templateText.indexOf(QLatin1Char('$'), position);
        const qsizetype percent =
            fillsFormatArgument ? templateText.indexOf(kFormatArgument, position) : qsizetype(-1);
        // The nearer placeholder goes first; otherwise "%@" would be copied unfilled along with
        // the text before the "$".
        if (percent >= 0 && (dollar < 0 || percent < dollar)) {
            result += QStringView(templateText).mid(position, percent - position);
            result += formatLanguageFor();
            position = percent + kFormatArgument.size();
            continue;
        }
        // The quoted placeholder starts three characters before its "$".
        const qsizetype quoted = dollar >= 3 ? dollar - 3 : -1;
        // Quotes already consumed must not serve twice: in `"""${text}"""${text}"""` the second
        // "$" is at 13 and its quotes would start at 10, behind `position`, so that "$" stays
        // plain text.
        if (quoted >= position && templateText.mid(quoted, kQuotedText.size()) == kQuotedText) {
            result += QStringView(templateText).mid(position, quoted - position);
            result += input;
            inputPlaced = true;
            position = quoted + kQuotedText.size();
            continue;
        }
        if (dollar < 0) {
            result += QStringView(templateText).mid(position);
            break;
        }
        result += QStringView(templateText).mid(position, dollar - position);
        const QStringView rest = QStringView(templateText).mid(dollar);
        if (rest.startsWith(kSelection) || rest.startsWith(kInput)) {
            result += input;
            inputPlaced = true;
            position = dollar + (rest.startsWith(kSelection) ? kSelection.size() : kInput.size());
        } else if (rest.startsWith(kLang)) {
            result += languageFor();
            position = dollar + kLang.size();
        } else {
            // An unknown "$" is copied alone and the scan resumes right behind it, so in
            // "$${lang}" the second one is still filled.
            result += QLatin1Char('$');
            position = dollar + 1;
        }
    }
    if (!inputPlaced)
        result += QStringLiteral(": \n") + input;
    return result;
}

QString PromptTemplate::languageName(const std::optional<QString> &key, const LanguageProvider &provider,
                                     const SettingsStore &defaults)
{
    // An absent key compares unequal too, so a prompt without a key gets the interface language.
    if (key != QStringLiteral("translate"))
        return interfaceLanguageName();
    const std::optional<LanguageChoice> choice = provider ? std::optional(provider()) : std::nullopt;
    // A missing provider or an empty settings key counts as nothing stored, so `choice` has a
    // value whenever a stored code is found.
    const std::optional<QString> stored =
        choice && !choice->defaultsKey.isEmpty() ? defaults.stringValue(choice->defaultsKey) : std::nullopt;
    if (!stored)
        return kEnglish;
    if (*stored != QStringLiteral("auto"))
        return *stored;
    return choice->autoName.isEmpty() ? kEnglish : choice->autoName;
}

QString PromptTemplate::interfaceLanguageName()
{
    return englishLanguageName(InterfaceLanguage::currentLanguageCode());
}

QString PromptTemplate::englishLanguageName(const QString &languageTag)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(languageTag.toStdString(), status);
    // An empty tag or "und" parses without an error but has no language part.
    if (U_FAILURE(status) || locale.isBogus() || QString::fromLatin1(locale.getLanguage()).isEmpty())
        return kEnglish;
    icu::UnicodeString language;
    locale.getDisplayLanguage(icu::Locale::getEnglish(), language);
    // ICU answers with the code itself when it has no name for the language.
    if (language.isEmpty() || fromIcu(language) == QString::fromLatin1(locale.getLanguage()))
        return kEnglish;
    // The full name adds script or region, which would hide a bare code from the comparison above;
    // that is why the language is checked alone first.
    icu::UnicodeString name;
    locale.getDisplayName(icu::Locale::getEnglish(), name);
    return fromIcu(name);
}
