/*
 * Reads typed fields from a JSON object and remembers the first thing that went wrong. The public
 * readers go through required() or optional(), which return undefined once a failure is recorded,
 * and the readers turn that into a default or none. A default therefore proves nothing by itself:
 * the caller has to ask ok() or result() at the end.
 */
#include "Service/Pipeline/JsonReader.h"

#include <limits>

JsonReader::JsonReader(const QJsonObject &object, const QString &where)
    : m_object(object)
    , m_where(where)
{}

// A value that is no object converts to an empty one, so the reader can still be used; the
// recorded failure makes its reads return defaults.
JsonReader JsonReader::ofValue(const QJsonValue &value, const QString &where)
{
    JsonReader reader(value.toObject(), where);
    if (!value.isObject())
        reader.fail(QStringLiteral("not an object"));
    return reader;
}

// Later failures are dropped because they may only follow from the first. With the place "data", a
// missing key reads as: data: missing key "image".
void JsonReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = m_where.isEmpty() ? why : m_where + QLatin1String(": ") + why;
}

std::optional<qint64> JsonReader::toInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() keeps integers that the parser stored exactly; it refuses fractions and values out of
    // range.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(sentinel);
    // The sentinel is itself a valid integer, so getting it back is ambiguous. For 1.5 it comes
    // back while the double differs, which gives none; for -9223372036854775808 the double
    // matches, and the number is kept.
    if (whole == sentinel && value.toDouble() != static_cast<double>(sentinel))
        return std::nullopt;
    return whole;
}

QJsonValue JsonReader::required(const QString &key, QJsonValue::Type type)
{
    if (!ok())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull()) {
        fail(QStringLiteral("missing key \"%1\"").arg(key));
        return QJsonValue(QJsonValue::Undefined);
    }
    if (value.type() != type) {
        fail(QStringLiteral("key \"%1\" has the wrong type").arg(key));
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

// Undefined comes back for an absent key and for a wrong type alike; only the latter records a
// failure, so ok() tells them apart.
QJsonValue JsonReader::optional(const QString &key, QJsonValue::Type type)
{
    if (!ok())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    if (value.type() != type) {
        fail(QStringLiteral("key \"%1\" has the wrong type").arg(key));
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

QString JsonReader::string(const QString &key)
{
    return required(key, QJsonValue::String).toString();
}

qint64 JsonReader::int64(const QString &key)
{
    // Double is the type of every JSON number, integers included, so the test for a whole number
    // has to follow separately.
    const QJsonValue value = required(key, QJsonValue::Double);
    if (value.isUndefined())
        return 0;
    const std::optional<qint64> whole = toInt64(value);
    if (!whole)
        fail(QStringLiteral("key \"%1\" is not a 64-bit integer").arg(key));
    return whole.value_or(0);
}

bool JsonReader::boolean(const QString &key)
{
    return required(key, QJsonValue::Bool).toBool();
}

QJsonObject JsonReader::object(const QString &key)
{
    return required(key, QJsonValue::Object).toObject();
}

std::optional<QString> JsonReader::optionalString(const QString &key)
{
    const QJsonValue value = optional(key, QJsonValue::String);
    return value.isUndefined() ? std::nullopt : std::optional<QString>(value.toString());
}

// A present 1.5 gives none like an absent key, but also fails the reader.
std::optional<qint64> JsonReader::optionalInt64(const QString &key)
{
    const QJsonValue value = optional(key, QJsonValue::Double);
    if (value.isUndefined())
        return std::nullopt;
    const std::optional<qint64> whole = toInt64(value);
    if (!whole)
        fail(QStringLiteral("key \"%1\" is not a 64-bit integer").arg(key));
    return whole;
}

std::optional<bool> JsonReader::optionalBoolean(const QString &key)
{
    const QJsonValue value = optional(key, QJsonValue::Bool);
    return value.isUndefined() ? std::nullopt : std::optional<bool>(value.toBool());
}

std::optional<QJsonObject> JsonReader::optionalObject(const QString &key)
{
    const QJsonValue value = optional(key, QJsonValue::Object);
    return value.isUndefined() ? std::nullopt : std::optional<QJsonObject>(value.toObject());
}
