#pragma once

#include "Foundation/Text/LanguageIdentifier.h"

#include <QString>

#include <optional>

// The language most of a text is written in: the text is cut into sentences when it has more than 100
// characters, else into words; each piece's language is counted and the most frequent wins (between equal
// counts, the one met first). None when no piece's language could be told.
std::optional<QString> majorityLanguage(const QString &text, const LanguageIdentifier &identifier);
