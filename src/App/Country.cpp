/*
 * Hashes a country over the same five fields that equality compares, each result seeding the next,
 * so swapped names also count.
 */
#include "App/Country.h"

namespace {
size_t hashOptional(const std::optional<QString> &text, size_t seed)
{
    return text ? qHash(*text, seed) : qHash(0, seed);
}
} // namespace

size_t qHash(const Country &country, size_t seed)
{
    size_t h = qHash(country.id, seed);
    h = hashOptional(country.english, h);
    h = hashOptional(country.chinese, h);
    h = hashOptional(country.abbreviation, h);
    return hashOptional(country.code, h);
}
