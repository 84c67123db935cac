#pragma once

#include "App/Country.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

// The table of countries with their telephone codes, read from the resource ":/countrycode.json":
// one JSON object whose member values are objects with "code", "abbreviation", "english", "chinese".
struct CountryTable
{
    QList<Country> countrys;             // reading order
    QHash<QString, Country> countryInfo; // by code and by lower-case abbreviation; later rows win

    static constexpr const char *kResource = ":/countrycode.json";

    // None when the text is not a JSON object. Members without a string "code" make no row but still
    // count for the next row's id.
    static std::optional<CountryTable> parse(const QByteArray &json);
};
