/*
 * Reads JSON values whose type cannot be relied on: the functions look at the type actually found
 * and fall back to a fixed value instead of failing. A caller that must tell a missing number from
 * 0 needs optionalInteger(), since integer() gives 0 for both.
 */
#include "Store/Entities/LooseJson.h"

#include "Store/Engine/StoreFunctions.h"

#include <cmath>

namespace LooseJson {
QString text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below 9.0e15 a double holds whole numbers exactly, so 12.0 becomes "12"; 0.1 goes on to
        // the 17-digit form and becomes "0.10000000000000001".
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString(QLatin1String(""));
    }
}

QString localizedText(const QJsonValue &value)
{
    return Store::localized(text(value));
}

qint64 integer(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound stays under the largest qint64, about 9.22e18, beyond which the cast is
        // undefined; 2.9 gives 2 and 1e19 gives 0.
        return std::isfinite(number) && std::abs(number) < 9.0e18 ? qint64(number) : 0;
    }
    case QJsonValue::String: {
        // Digits as they are: through a double, an id past 2^53 would change.
        bool ok = false;
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return whole;
        // Reached by texts such as "3.7", which gives 3, or "1e3", which gives 1000.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(number) && std::abs(number) < 9.0e18 ? qint64(number) : 0;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

std::optional<qint64> optionalInteger(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble() && std::isfinite(value.toDouble()) && std::abs(value.toDouble()) < 9.0e18)
        return qint64(value.toDouble());
    return std::nullopt;
}

bool boolean(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        // The text is not trimmed, unlike in integer(), and "2" is false although the number 2 is
        // true.
        const QString lower = value.toString().toLower();
        return lower == QLatin1String("true") || lower == QLatin1String("y") || lower == QLatin1String("t") ||
               lower == QLatin1String("yes") || lower == QLatin1String("1");
    }
    return false;
}
} // namespace LooseJson
