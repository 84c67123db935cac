/*
 * Turns dotted version text into integer parts and orders two versions by them. Text that does not
 * parse yields no result, not a low version.
 */
#include "App/RemoteConfig/VersionNumber.h"

#include <QStringList>

namespace VersionNumber {

std::optional<QList<qint64>> parts(const QString &text)
{
    QList<qint64> numbers;
    for (const QString &part : text.split(QLatin1Char('.'))) {
        // Eighteen digits always fit a qint64, so toLongLong() below cannot overflow.
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        numbers.append(part.toLongLong());
    }
    return numbers;
}

std::optional<int> compare(const QString &a, const QString &b)
{
    const std::optional<QList<qint64>> left = parts(a);
    const std::optional<QList<qint64>> right = parts(b);
    if (!left || !right)
        return std::nullopt;
    for (qsizetype i = 0; i < qMax(left->size(), right->size()); ++i) {
        // Past its end a list reads as 0: "1.2" against "1.2.1" compares 1-1, 2-2, then 0-1 and
        // gives -1.
        const qint64 x = left->value(i, 0);
        const qint64 y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace VersionNumber
