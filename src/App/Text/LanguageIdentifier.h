#pragma once

#include <QString>

#include <optional>

// Tells the language a piece of text is written in. Identifiers are BCP 47 tags ("en", "de", "pt"), with
// the script for Chinese ("zh-Hans", "zh-Hant"). Tests put a scripted identifier in place of the real one.
class LanguageIdentifier
{
public:
    virtual ~LanguageIdentifier() = default;
    // The language most of the text is in; none when it cannot be told (no letters, say).
    virtual std::optional<QString> dominantLanguage(const QString &text) const = 0;
};
