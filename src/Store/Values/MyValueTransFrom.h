#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Turns the stored value objects into the text of their TEXT column and back. A stored value is a JSON
// object naming its class under "$class" and holding one JSON value per archived field; a root that is not
// such an object, or names another class, reads as no value.
class MyValueTransFrom
{
public:
    static QString name() { return QStringLiteral("MyValueTransFrom"); }
    // The classes a stored value may name.
    static QStringList allowedClasses();

    static QString encode(const QString &className, const QJsonObject &fields);
    static std::optional<QJsonObject> decode(const QString &className, const QString &stored);

    // A field holding a JSON number with an integral value.
    static std::optional<qint64> integerField(const QJsonObject &fields, const QString &key);
    static std::optional<QString> stringField(const QJsonObject &fields, const QString &key);
};
