/*
 * Converts focus values to names and back by scanning one shared table, so both directions agree.
 */
#include "Widgets/Modifiers/SearchFocusValue.h"

#include <array>
#include <utility>

namespace SearchFocus {
namespace {
// Each enum value needs its row here, and the size must match: without a row, rawValue() returns
// an empty string and fromRawValue() does not know the name.
constexpr std::array<std::pair<SearchFocusValue, const char *>, 5> names{{
    {SearchFocusValue::none, "none"},
    {SearchFocusValue::searchBox, "searchBox"},
    {SearchFocusValue::historySearchBox, "historySearchBox"},
    {SearchFocusValue::discoverSearchBox, "discoverSearchBox"},
    {SearchFocusValue::normalInput, "normalInput"},
}};
} // namespace

QString rawValue(SearchFocusValue value)
{
    for (const auto &[v, name] : names) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<SearchFocusValue> fromRawValue(const QString &raw)
{
    for (const auto &[v, name] : names) {
        if (raw == QLatin1String(name))
            return v;
    }
    return std::nullopt;
}
} // namespace SearchFocus
