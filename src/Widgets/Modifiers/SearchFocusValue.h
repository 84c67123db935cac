#pragma once

#include <QString>

#include <optional>

// Which input holds the keyboard, as the views that share one focus value name their inputs.
enum class SearchFocusValue { none, searchBox, historySearchBox, discoverSearchBox, normalInput };

namespace SearchFocus {
// The value's name: "none", "searchBox", ...
QString rawValue(SearchFocusValue value);
// The value of that exact name (letter case counts); no value for any other text.
std::optional<SearchFocusValue> fromRawValue(const QString &raw);
} // namespace SearchFocus
