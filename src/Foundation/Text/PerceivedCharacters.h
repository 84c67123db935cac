#pragma once

#include <QString>

// Counting and cutting text by user-perceived characters (grapheme clusters): an emoji made of several
// code points, or a letter with its combining marks, is one character.
namespace PerceivedCharacters {
qsizetype count(const QString &text);
// The first `limit` characters of the text (the whole text when it has no more than that).
QString left(const QString &text, qsizetype limit);
} // namespace PerceivedCharacters
