/*
 * Walks whole code points, so a character stored as a surrogate pair is moved once, not in two
 * halves.
 */
#include "Models/Login/CountryFlag.h"

#include <QList>

QString countryFlag(const QString &abbreviation)
{
    QString flag;
    for (const uint scalar : abbreviation.toUpper().toUcs4()) {
        const char32_t moved = char32_t(scalar) + 0x1F1A5;
        if (moved <= 0x10FFFF && !(moved >= 0xD800 && moved <= 0xDFFF))
            flag.append(QString::fromUcs4(&moved, 1));
    }
    return flag;
}
