#pragma once

#include "Foundation/Text/StringSegment.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// Small string operations the views share. None of them changes its input.
namespace StringHelpers {
// The text's UTF-8 bytes read as a JSON object; none for other JSON values and for text that is not JSON.
std::optional<QJsonObject> jsonObject(const QString &text);

// The text cut at keywords, taken in the given order: a keyword counts only when it occurs exactly once in
// what is left after the previous one, and the rest follows as the last segment.
QList<StringSegment> splitSegments(const QString &text, const QStringList &keywords);

// Whether a character of the text lies in the CJK Unified Ideographs block (U+4E00 to U+9FFF).
bool containsChinese(const QString &text);

// An e-mail address for display: the local part partly starred, then "@" and the domain ("" for "").
QString maskedEmail(const QString &text);

// The text split at every occurrence of the separator, empty pieces dropped; with `keepLeading`, a text
// that begins with the separator gets one "" in front.
QStringList splitComponents(const QString &text, const QString &separator, bool keepLeading);

// The text in Latin letters without diacritics (ICU "Any-Latin; Latin-ASCII"), case kept: "Übersetzen" gives
// "Ubersetzen", "翻译" gives "fan yi". The text itself when ICU has no such transform.
QString latinTranscription(const QString &text);

// The text in Latin script with its diacritics removed (ICU "Any-Latin", then NFD, non-spacing marks removed,
// NFC), case kept; unlike latinTranscription, letters such as "ß" or "æ" stay. The text itself when ICU has
// no such transform.
QString latinFolded(const QString &text);
} // namespace StringHelpers
