#pragma once

#include <QString>

namespace Store {
// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString md5(const QString &text);
// A new random UUID as upper-case hexadecimal groups joined by hyphens (the ids of new records).
QString newUuid();
// The current time in seconds since 1970 (UTC), with fraction: the stored time format.
double now();
// Looks a resource text up in the program's translations; the text itself when there is none.
QString localized(const QString &text);
// The name in Latin letters without diacritics, upper-cased: the sort and index key of contact lists.
QString latinIndexedName(const QString &name);
} // namespace Store
