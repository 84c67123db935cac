#pragma once

#include <QString>

#include <functional>
#include <optional>

class AIPrompt;
class SettingsStore;

// Turns a prompt's template and the user's input into the text sent to the service.
class PromptTemplate
{
public:
    // Where a translate prompt takes its target language from: the code stored under `defaultsKey` in the
    // standard settings, with `autoName` standing for the stored code "auto".
    struct LanguageChoice
    {
        QString autoName;
        QString defaultsKey;
    };
    // Asked only when a translate prompt needs its language (the quick-ask panel's "auto" name comes
    // from detecting the input's language, which is not free).
    using LanguageProvider = std::function<LanguageChoice()>;

    // What filling needs of a prompt; a plain value, so it may cross threads.
    struct Template
    {
        QString templateText;
        std::optional<QString> key;
        QString uniqueId;
    };
    static Template templateOf(const AIPrompt &prompt);

    // One pass over the template: `"""${text}"""` (quotes included), `${selection}` and `${input}` become
    // the input, `${lang}` the language name. Without an input placeholder the input is appended after
    // ": \n". Text that the input brings in is never scanned, so placeholders typed by the user stay as
    // typed. The local Translate prompt's "%@" takes the language its service key would get.
    static QString fillTemplate(const Template &prompt, const QString &input,
                                const LanguageProvider &provider, const SettingsStore &defaults);
    static QString fillTemplate(const AIPrompt &prompt, const QString &input,
                                const LanguageProvider &provider, const SettingsStore &defaults);

    // The language name `${lang}` stands for: for the key "translate" the stored target code as it is
    // (or the provider's "auto" name, "English" when nothing is stored); otherwise the interface language.
    static QString languageName(const std::optional<QString> &key, const LanguageProvider &provider,
                                const SettingsStore &defaults);

    // The English name of the interface language (`InterfaceLanguage::currentLanguageCode`).
    static QString interfaceLanguageName();
    // The English name of a language tag ("zh-Hans" gives "Chinese (Simplified)"); "English" when unknown.
    static QString englishLanguageName(const QString &languageTag);
};
