#pragma once

#include <QString>

#include <optional>

// The keyword being typed after a flag character ("@" for a mention, "/" for a prompt) before the caret of a
// chat input. Positions are QString (UTF-16) positions in the draft: the units of the editor's caret and of
// its replacements, so a range stays right after an emoji.
struct InputKeywords
{
    struct Range
    {
        qsizetype location = 0;
        qsizetype length = 0;

        qsizetype end() const { return location + length; }
        friend bool operator==(const Range &, const Range &) = default;
    };

    QString flag;
    Range flagRange;
    // What stands between the flag and the caret; none when the caret follows the flag directly.
    std::optional<QString> Keywords;
    // The flag and its keyword together; none without a keyword.
    std::optional<Range> flagKeywordsRange;

    // What a choice in a list replaces: the flag with its keyword, else the flag alone.
    Range replacementRange() const { return flagKeywordsRange.value_or(flagRange); }

    // The last `flag` in the first `editingIndex` units of `text` (the whole text when it is shorter). None
    // without a caret (a negative index), without a flag, or when the flag follows an ASCII letter or digit
    // (the "@" of a mail address, the "/" inside a word).
    static std::optional<InputKeywords> keywordAtCaret(const QString &flag, const QString &text,
                                                       qsizetype editingIndex);
};
