#pragma once

#include "App/Country.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The country-code picker's rules: the order of the list, the default country, the search.
namespace CountryPicker {
// The table in the picker's order, sorted once per sheet: records without an English name last; the pinyin
// collator on both names when either holds a CJK ideograph; otherwise plain order of the names' characters.
// Stable, so equal names keep the table's order.
QList<Country> sorted(QList<Country> countries);

// The dialling code ("+49") and abbreviation to start from for the system's region (lower case): no region
// gives "+1" / "us"; a region the table lacks, or whose record has no abbreviation, gives none (keep what is
// chosen). A record without a code keeps the chosen code.
struct Choice
{
    std::optional<QString> countryCode;
    QString abbreviation;
};
std::optional<Choice> defaultChoice(const std::optional<QString> &region,
                                    const QHash<QString, Country> &table);

// The system's region code in lower case, none when the system names none.
std::optional<QString> systemRegion();

// Whether a record matches the search text: everything for an empty text; with every "+" removed, a text
// that reads as a whole integer matches inside codes only, any other text a case-insensitive part of the
// English name (so "+" alone matches nothing).
bool matches(const Country &country, const QString &searchKey);
} // namespace CountryPicker
