/*
 * Builds the final prompt text by copying a template from left to right and replacing placeholders
 * on the way. fillTemplate asks languageName once for the language, then moves a position forward
 * past each copied stretch or placeholder. Only the template is searched, not the result.
 */
#include "App/Prompts/PromptTemplate.h"

#include "App/Base/SettingsStore.h"

#include <QLocale>

namespace {
const QString kEnglish = QStringLiteral("English");
const QString kQuotedText = QStringLiteral(R"("""${text}""")");
const QString kSelection = QStringLiteral("${selection}");
const QString kInput = QStringLiteral("${input}");
const QString kLang = QStringLiteral("${lang}");
} // namespace

QString PromptTemplate::fillTemplate(const QString &templateText, const std::optional<QString> &key,
                                     const QString &input, const std::optional<LanguageProvider> &provider,
                                     const SettingsStore &defaults)
{
    const QString language = languageName(key, provider, defaults);
    QString result;
    result.reserve(templateText.size() + input.size());
    bool inputPlaced = false;
    qsizetype position = 0;
    while (position < templateText.size()) {
        const qsizetype next = templateText.indexOf(QLatin1Char('$'), position);
        // The quoted placeholder starts three characters before its "$".
        const qsizetype quoted = next >= 3 ? next - 3 : -1;
        // In Fix: """${text}""" the "$" is at 8, so the match starts at 5; "Fix: " is copied, the
        // input added, and the position moves to 5 + 13 = 18. Quotes before the current position
        // are already consumed and cannot match.
        if (quoted >= position && templateText.mid(quoted, kQuotedText.size()) == kQuotedText) {
            result += QStringView(templateText).mid(position, quoted - position);
            result += input;
            inputPlaced = true;
            position = quoted + kQuotedText.size();
            continue;
        }
        if (next < 0) {
            result += QStringView(templateText).mid(position);
            break;
        }
        result += QStringView(templateText).mid(position, next - position);
        const QStringView rest = QStringView(templateText).mid(next);
        if (rest.startsWith(kSelection) || rest.startsWith(kInput)) {
            result += input;
            inputPlaced = true;
            position = next + (rest.startsWith(kSelection) ? kSelection.size() : kInput.size());
        } else if (rest.startsWith(kLang)) {
            result += language;
            position = next + kLang.size();
        } else {
            // A "$" that opens no known placeholder is copied alone and the scan resumes right
            // after it, so "$${lang}" still gets its language.
            result += QLatin1Char('$');
            position = next + 1;
        }
    }
    // "Summarize" with input "abc" becomes "Summarize: \nabc". A template whose only placeholder
    // is ${lang} takes this path too.
    if (!inputPlaced)
        result += QStringLiteral(": \n") + input;
    return result;
}

QString PromptTemplate::languageName(const std::optional<QString> &key,
                                     const std::optional<LanguageProvider> &provider,
                                     const SettingsStore &defaults)
{
    // A missing key also differs from "translate" and so gives the interface language.
    if (key != QStringLiteral("translate"))
        return interfaceLanguageName();
    const std::optional<QString> stored = provider && !provider->defaultsKey.isEmpty()
                                              ? defaults.stringValue(provider->defaultsKey)
                                              : std::nullopt;
    // No provider, an empty settings key and no stored value all end in English. A stored value
    // other than "auto" is returned unchanged.
    if (!stored)
        return kEnglish;
    if (*stored != QStringLiteral("auto"))
        return *stored;
    return provider->autoName.isEmpty() ? kEnglish : provider->autoName;
}

QString PromptTemplate::interfaceLanguageName()
{
    const QLocale::Language language = QLocale::system().language();
    // These two values name no real language, so they are replaced before the name lookup.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return kEnglish;
    const QString name = QLocale::languageToString(language);
    return name.isEmpty() ? kEnglish : name;
}
