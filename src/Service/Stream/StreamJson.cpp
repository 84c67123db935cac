/*
 * Reads single JSON members into C++ values without converting between types: the string "5" is no
 * integer, and the number 1 is no bool. The return value tells only whether the member is
 * acceptable, so a caller looks at `out` to learn whether there was a value.
 */
#include "Service/Stream/StreamJson.h"

#include <cmath>
#include <limits>

namespace AINetwork::StreamJson {

std::optional<int> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Gives 3 for 3.0 and nothing for 3.5, 2147483648 or NaN. The range is checked before the
    // cast, which is undefined for a double outside int.
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

bool readOptional(const QJsonObject &object, const QString &key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(key);
    // `out` is left as it was, not reset.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool readOptional(const QJsonObject &object, const QString &key, std::optional<bool> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

bool readOptional(const QJsonObject &object, const QString &key, std::optional<int> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    // Unlike the other overloads, a failure here also clears `out`.
    out = integer(value);
    return out.has_value();
}

} // namespace AINetwork::StreamJson
