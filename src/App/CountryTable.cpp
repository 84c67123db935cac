/*
 * Builds the country table from JSON text in one pass over the root object's members. Each usable
 * member becomes a list row and is entered in the lookup under its code and, if it has one, its
 * abbreviation.
 */
#include "App/CountryTable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
std::optional<QString> text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
} // namespace

std::optional<CountryTable> CountryTable::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    CountryTable table;
    int counter = 0;
    const QJsonObject root = document.object();
    // The counter advances in the loop header, so continue counts too: if the second of three
    // members has no code, the ids are 0 and 2. QJsonObject walks its members sorted by key, not
    // in file order.
    for (auto it = root.constBegin(); it != root.constEnd(); ++it, ++counter) {
        const QJsonObject member = it.value().toObject();
        const std::optional<QString> code = text(member, "code");
        if (!it.value().isObject() || !code)
            continue;
        Country country;
        country.id = counter;
        country.code = code;
        country.english = text(member, "english");
        country.chinese = text(member, "chinese");
        if (const auto abbreviation = text(member, "abbreviation"))
            country.abbreviation = abbreviation->toLower();
        // A repeated code replaces the earlier lookup entry, while the list keeps both rows.
        table.countryInfo.insert(*code, country);
        table.countrys.append(country);
        if (country.abbreviation)
            table.countryInfo.insert(*country.abbreviation, country);
    }
    return table;
}
