#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// Turns a prompt's template and the user's input into the text sent to the service.
class PromptTemplate
{
public:
    // Where a translate prompt takes its target language from: the code stored under `defaultsKey` in the
    // standard settings, with `autoName` standing for the stored code "auto".
    struct LanguageProvider
    {
        QString autoName;
        QString defaultsKey;
    };

    // One pass over `templateText`: `"""${text}"""` (quotes included), `${selection}` and `${input}` become
    // the input, `${lang}` the language name. Without an input placeholder the input is appended after
    // ": \n". Text that the input brings in is never scanned, so placeholders typed by the user stay as
    // typed.
    static QString fillTemplate(const QString &templateText, const std::optional<QString> &key,
                                const QString &input, const std::optional<LanguageProvider> &provider,
                                const SettingsStore &defaults);

    // The language name `${lang}` stands for.
    static QString languageName(const std::optional<QString> &key,
                                const std::optional<LanguageProvider> &provider,
                                const SettingsStore &defaults);

    // The English name of the interface language, "English" when the locale data has none.
    static QString interfaceLanguageName();
};
