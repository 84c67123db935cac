/*
 * Orders the country table, picks a starting country and tests records against a search text, as
 * free functions with no shared state. systemRegion yields the lower-case code that defaultChoice
 * can look up in the table, while sorted and matches work on the records themselves.
 */
#include "Models/Login/CountryPicker.h"

#include "Foundation/Text/StringHelpers.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace CountryPicker {

QList<Country> sorted(QList<Country> countries)
{
    QCollator pinyin(QLocale(QLocale::Chinese, QLocale::China));
    // A consistent ordering for every pair, so the sort is defined whatever the table holds.
    auto before = [&pinyin](const Country &a, const Country &b) {
        // A named record goes before an unnamed one. Two unnamed ones compare false both ways and
        // so count as equal, which leaves them in table order.
        if (!a.english || !b.english)
            return a.english.has_value() && !b.english;
        if (StringHelpers::containsChinese(*a.english) || StringHelpers::containsChinese(*b.english))
            return pinyin.compare(*a.english, *b.english) < 0;
        // Composing first makes an accented letter compare alike whether it is stored as one code
        // point or as a letter plus a combining mark.
        return a.english->normalized(QString::NormalizationForm_C) <
               b.english->normalized(QString::NormalizationForm_C);
    };
    std::stable_sort(countries.begin(), countries.end(), before);
    return countries;
}

std::optional<Choice> defaultChoice(const std::optional<QString> &region,
                                    const QHash<QString, Country> &table)
{
    if (!region)
        return Choice{QStringLiteral("+1"), QStringLiteral("us")};
    const auto found = table.constFind(region->toLower());
    if (found == table.constEnd() || !found->abbreviation)
        return std::nullopt;
    Choice choice;
    if (found->code)
        choice.countryCode = QLatin1Char('+') + *found->code;
    choice.abbreviation = *found->abbreviation;
    return choice;
}

std::optional<QString> systemRegion()
{
    const QLocale::Territory territory = QLocale::system().territory();
    if (territory == QLocale::AnyTerritory)
        return std::nullopt;
    return QLocale::territoryToCode(territory).toLower();
}

bool matches(const Country &country, const QString &searchKey)
{
    if (searchKey.isEmpty())
        return true;
    const QString key = QString(searchKey).remove(QLatin1Char('+'));
    bool number = false;
    // "+49" has become "49" here and is looked for inside codes. A number too large for 64 bits
    // fails to parse and is searched as a name.
    key.trimmed().toLongLong(&number);
    // An integer as the scanner reads it: leading white space and a sign allowed, nothing after the digits.
    if (number && !key.endsWith(QLatin1Char(' ')))
        return country.code && country.code->contains(key.trimmed());
    return !key.isEmpty() && country.english && country.english->toUpper().contains(key.toUpper());
}

} // namespace CountryPicker
