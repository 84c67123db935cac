#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

// The identity of a stored record, the one thing that may be handed between threads and contexts.
// Its URI form is "x-orbel-store://<store id>/<Entity>/<primary key>".
class ObjectId
{
public:
    ObjectId() = default;
    ObjectId(QString entity, qint64 primaryKey)
        : m_entity(std::move(entity))
        , m_primaryKey(primaryKey)
    {}

    bool isValid() const { return m_primaryKey > 0 && !m_entity.isEmpty(); }
    QString entity() const { return m_entity; }
    qint64 primaryKey() const { return m_primaryKey; }
    QUrl uriRepresentation(const QString &storeId) const
    {
        QUrl url;
        url.setScheme(uriScheme());
        url.setHost(storeId);
        url.setPath(QLatin1Char('/') + m_entity + QLatin1Char('/') + QString::number(m_primaryKey));
        return url;
    }

    bool operator==(const ObjectId &other) const
    {
        return m_primaryKey == other.m_primaryKey && m_entity == other.m_entity;
    }
    bool operator!=(const ObjectId &other) const { return !(*this == other); }

    static QString uriScheme() { return QStringLiteral("x-orbel-store"); }

private:
    QString m_entity;
    qint64 m_primaryKey = 0;
};

inline size_t qHash(const ObjectId &id, size_t seed = 0)
{
    return qHash(id.primaryKey(), seed);
}
