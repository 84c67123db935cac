#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Strict reads of a JSON object: a required key must be present, not null and of the exact type; an
// optional key may be absent or null. The first failure is kept and every later read returns a default,
// so a model reads all its fields and then checks ok() once.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object, const QString &where = QString());
    // A reader of `value`, failed at once when it is no object.
    static JsonReader ofValue(const QJsonValue &value, const QString &where);

    QString string(const QString &key);
    qint64 int64(const QString &key);
    bool boolean(const QString &key);
    QJsonObject object(const QString &key);

    std::optional<QString> optionalString(const QString &key);
    std::optional<qint64> optionalInt64(const QString &key);
    std::optional<bool> optionalBoolean(const QString &key);
    std::optional<QJsonObject> optionalObject(const QString &key);

    // Records a failure found by the caller (a nested record that did not decode).
    void fail(const QString &why);

    bool ok() const { return m_error.isEmpty(); }
    // What failed first, "" when nothing did.
    QString error() const { return m_error; }
    // `model` when every read succeeded, else none with the first failure in `why`.
    template <class T> std::optional<T> result(T model, QString *why) const
    {
        if (ok())
            return model;
        if (why)
            *why = m_error;
        return std::nullopt;
    }

    // A whole number that fits a signed 64-bit integer; a fraction or a non-number is none.
    static std::optional<qint64> toInt64(const QJsonValue &value);

private:
    // The value under `key` for a required read, or undefined after recording why it failed.
    QJsonValue required(const QString &key, QJsonValue::Type type);
    QJsonValue optional(const QString &key, QJsonValue::Type type);

    QJsonObject m_object;
    QString m_where;
    QString m_error;
};
