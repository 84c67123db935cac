#pragma once

#include "Service/Pipeline/JsonReader.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <limits>
#include <optional>

// Payload types decode with `static std::optional<T> fromJson(const QJsonValue &, QString *why)`.

namespace AINetwork {

namespace detail {
// Reads the envelope's "code" and "msg"; the object on success.
inline std::optional<QJsonObject> envelopeObject(const QByteArray &body, int *code, QString *msg,
                                                 QString *why)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (why)
            *why = QStringLiteral("reply is not a JSON object");
        return std::nullopt;
    }
    JsonReader reader(document.object(), QStringLiteral("reply"));
    const qint64 wide = reader.int64(QStringLiteral("code"));
    *msg = reader.string(QStringLiteral("msg"));
    if (!reader.ok()) {
        if (why)
            *why = reader.error();
        return std::nullopt;
    }
    // A code that does not fit is no code: cut to 32 bits it could read as success or as a sign-in code.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        if (why)
            *why = QStringLiteral("reply: key \"code\" is out of range");
        return std::nullopt;
    }
    *code = int(wide);
    return document.object();
}
} // namespace detail

// The reply envelope with a required payload: "code", "data" (present; null only for an optional payload
// type) and "msg".
template <class T> struct ResultModal
{
    int code = 0;
    T data;
    QString msg;

    static std::optional<ResultModal> fromJson(const QByteArray &body, QString *why = nullptr)
    {
        int code = 0;
        QString msg;
        const std::optional<QJsonObject> object = detail::envelopeObject(body, &code, &msg, why);
        if (!object)
            return std::nullopt;
        if (!object->contains(QLatin1String("data"))) {
            if (why)
                *why = QStringLiteral("reply: missing key \"data\"");
            return std::nullopt;
        }
        std::optional<T> data = T::fromJson(object->value(QLatin1String("data")), why);
        if (!data)
            return std::nullopt;
        return ResultModal{code, std::move(*data), msg};
    }
};

// The reply envelope whose payload may be absent or null.
template <class T> struct ResultNoDataModal
{
    int code = 0;
    std::optional<T> data;
    QString msg;

    static std::optional<ResultNoDataModal> fromJson(const QByteArray &body, QString *why = nullptr)
    {
        int code = 0;
        QString msg;
        const std::optional<QJsonObject> object = detail::envelopeObject(body, &code, &msg, why);
        if (!object)
            return std::nullopt;
        const QJsonValue value = object->value(QLatin1String("data"));
        std::optional<T> data;
        if (!value.isUndefined() && !value.isNull()) {
            data = T::fromJson(value, why);
            if (!data)
                return std::nullopt;
        }
        return ResultNoDataModal{code, std::move(data), msg};
    }
};

// A payload taken as it comes, for replies whose "data" nobody reads.
struct AnyJson
{
    QJsonValue value;
    static std::optional<AnyJson> fromJson(const QJsonValue &value, QString *) { return AnyJson{value}; }
};

// A payload that is a text or null (still required to be present under ResultModal).
struct OptionalText
{
    std::optional<QString> text;
    static std::optional<OptionalText> fromJson(const QJsonValue &value, QString *why)
    {
        if (value.isNull())
            return OptionalText{};
        if (value.isString())
            return OptionalText{value.toString()};
        if (why)
            *why = QStringLiteral("reply: key \"data\" is not a text");
        return std::nullopt;
    }
};

} // namespace AINetwork
