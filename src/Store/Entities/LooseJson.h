#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The lenient reading rules of the default contacts file: every key optional, every type accepted.
namespace LooseJson {
// A string unchanged, a number as its decimal text, true/false as words; anything else "".
QString text(const QJsonValue &value);
// text(), looked up in the program's translations.
QString localizedText(const QJsonValue &value);
// A number's integer part, a decimal text's value, true 1; anything else 0.
qint64 integer(const QJsonValue &value);
// A number's integer part, true 1, false 0; anything else (texts too) none.
std::optional<qint64> optionalInteger(const QJsonValue &value);
// A Boolean; a non-zero number; a text that is "true", "y", "t", "yes" or "1" in any case.
bool boolean(const QJsonValue &value);
} // namespace LooseJson
