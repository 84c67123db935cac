#pragma once

#include <QHash>
#include <QString>

#include <optional>

// One row of the country table: a telephone country code with the country's names.
struct Country
{
    int id = 0; // position in reading order, skipped members counted
    std::optional<QString> english;
    std::optional<QString> chinese;
    std::optional<QString> abbreviation; // lower case
    std::optional<QString> code;

    bool operator==(const Country &other) const = default;
};

size_t qHash(const Country &country, size_t seed = 0);
