#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Typed reading of the members of the stream's JSON records. An optional member that is absent or null
// reads as no value; a member of the wrong type fails the whole record (the reader returns false).
namespace AINetwork::StreamJson {

// A JSON number with an integral value.
std::optional<int> integer(const QJsonValue &value);

bool readOptional(const QJsonObject &object, const QString &key, std::optional<QString> &out);
bool readOptional(const QJsonObject &object, const QString &key, std::optional<bool> &out);
bool readOptional(const QJsonObject &object, const QString &key, std::optional<int> &out);

} // namespace AINetwork::StreamJson
