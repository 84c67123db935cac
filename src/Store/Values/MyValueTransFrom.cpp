/*
 * Shared JSON text codec of the stored value objects. Writing adds the class name to the caller's
 * fields; reading checks that name, takes it off again and hands back the bare fields. The callers
 * then pull single fields out through the typed readers, which give none on a wrong type instead
 * of converting.
 */
#include "Store/Values/MyValueTransFrom.h"

#include <QJsonDocument>

#include <cmath>

namespace {
const QString classKey = QStringLiteral("$class");
}

QStringList MyValueTransFrom::allowedClasses()
{
    // decode refuses a class that is not listed here, while encode does not check, so a new value
    // class must be added before its text can be read back.
    return {QStringLiteral("PeopleObj"), QStringLiteral("AvatarObj"),     QStringLiteral("GenderObj"),
            QStringLiteral("SourceObj"), QStringLiteral("SupportApiObj"), QStringLiteral("ChatSourceObj")};
}

QString MyValueTransFrom::encode(const QString &className, const QJsonObject &fields)
{
    QJsonObject root = fields;
    root.insert(classKey, className);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> MyValueTransFrom::decode(const QString &className, const QString &stored)
{
    if (stored.isEmpty() || !allowedClasses().contains(className))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject root = document.object();
    if (root.value(classKey).toString() != className)
        return std::nullopt;
    root.remove(classKey);
    return root;
}

std::optional<qint64> MyValueTransFrom::integerField(const QJsonObject &fields, const QString &key)
{
    const QJsonValue value = fields.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 3.0 passes and 3.5 does not. The limit lies just under 2^53, so each whole number let
    // through is exact in a double and fits qint64.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<QString> MyValueTransFrom::stringField(const QJsonObject &fields, const QString &key)
{
    const QJsonValue value = fields.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
