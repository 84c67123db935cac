#pragma once

#include "Store/Engine/EntityDescription.h"

#include <QHash>
#include <QStringList>

#include <optional>

// The entities of one store and the versioned SQL that creates and migrates its tables.
// Migration i takes a file from user_version i to i + 1; the model's version is the number of migrations.
class StoreModel
{
public:
    StoreModel(QList<EntityDescription> entities, QStringList migrations);

    int version() const { return int(m_migrations.size()); }
    const QStringList &migrations() const { return m_migrations; }

    const EntityDescription *entity(const QString &name) const;
    QStringList entityNames() const { return m_order; }

    // The entity whose table holds `name`'s rows.
    QString rootOf(const QString &name) const;
    bool isKindOf(const QString &name, const QString &ancestor) const;
    // `name` and every entity below it.
    QStringList withSubentities(const QString &name) const;

    // Members of `name` and of its parents.
    QList<Attribute> attributes(const QString &name) const;
    std::optional<Attribute> attribute(const QString &name, const QString &key) const;
    std::optional<ToOne> toOne(const QString &name, const QString &key) const;
    std::optional<ToMany> toMany(const QString &name, const QString &key) const;
    std::optional<ManyToMany> manyToMany(const QString &name, const QString &key) const;
    QList<ToOne> toOnes(const QString &name) const;
    QList<ToMany> toManys(const QString &name) const;
    QList<ManyToMany> manyToManys(const QString &name) const;

    // A key that a query may name: an attribute, a to-one or the primary key "pk".
    bool isQueryableKey(const QString &name, const QString &key) const;

private:
    QList<const EntityDescription *> chain(const QString &name) const;

    QHash<QString, EntityDescription> m_entities;
    // Every row read looks its columns up here: attributes and to-ones by entity, then by key.
    QHash<QString, QHash<QString, Attribute>> m_attributeIndex;
    QHash<QString, QHash<QString, ToOne>> m_toOneIndex;
    QStringList m_order;
    QStringList m_migrations;
};
