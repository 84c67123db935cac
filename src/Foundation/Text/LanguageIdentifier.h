#pragma once

#include <QList>
#include <QString>

#include <optional>

// Tells the language a piece of text is written in. Identifiers are BCP 47 tags ("en", "de", "pt"), with
// the script for Chinese ("zh-Hans", "zh-Hant"). Tests put a scripted identifier in place of the real one.
class LanguageIdentifier
{
public:
    // A piece of a text: UTF-16 offset and length.
    struct Piece
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    virtual ~LanguageIdentifier() = default;
    // The language most of the text is in; none when it cannot be told (no letters, say).
    virtual std::optional<QString> dominantLanguage(const QString &text) const = 0;
    // The dominant language of each piece of the text, in order. By default each piece is asked alone.
    virtual QList<std::optional<QString>> dominantLanguages(const QString &text,
                                                            const QList<Piece> &pieces) const;
};
