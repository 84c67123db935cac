/*
 * Answers questions about a store's entities and their inheritance. The constructor first stores
 * the entities by name, then flattens each one's inherited attributes and to-ones into two
 * indexes. Nearly everything else rests on chain(), which walks from an entity up through its
 * parents: the list methods join what each step declares, while single attributes and to-ones come
 * straight from the indexes. Nothing here changes the model after construction.
 */
#include "Store/Engine/StoreModel.h"

StoreModel::StoreModel(QList<EntityDescription> entities, QStringList migrations)
    : m_migrations(std::move(migrations))
{
    for (EntityDescription &entity : entities) {
        // The name is copied before the entity is moved into the hash; after the move it could no
        // longer be relied on.
        m_order.append(entity.name);
        m_entities.insert(entity.name, std::move(entity));
    }
    // A second pass, because chain() finds parents in m_entities: an entity may be listed before
    // its parent, so all must be stored first.
    for (const QString &name : std::as_const(m_order)) {
        QHash<QString, Attribute> &attributes = m_attributeIndex[name];
        QHash<QString, ToOne> &toOnes = m_toOneIndex[name];
        // Nearest first: an entity's own member wins over a parent's of the same name.
        for (const EntityDescription *e : chain(name)) {
            for (const Attribute &a : e->attributes) {
                if (!attributes.contains(a.name))
                    attributes.insert(a.name, a);
            }
            for (const ToOne &r : e->toOnes) {
                if (!toOnes.contains(r.name))
                    toOnes.insert(r.name, r);
            }
        }
    }
}

const EntityDescription *StoreModel::entity(const QString &name) const
{
    const auto it = m_entities.constFind(name);
    // The pointer leads into m_entities, so it is good only while the model lives and that hash
    // stays unchanged.
    return it == m_entities.cend() ? nullptr : &it.value();
}

QList<const EntityDescription *> StoreModel::chain(const QString &name) const
{
    QList<const EntityDescription *> result;
    // The walk ends at an entity with an empty parent name or with a parent the model does not
    // know. Parents must not form a cycle, or it would not end. An unknown `name` gives an empty
    // list.
    for (const EntityDescription *e = entity(name); e; e = e->parent.isEmpty() ? nullptr : entity(e->parent))
        result.append(e);
    return result;
}

QString StoreModel::rootOf(const QString &name) const
{
    const auto entities = chain(name);
    return entities.isEmpty() ? QString() : entities.last()->name;
}

bool StoreModel::isKindOf(const QString &name, const QString &ancestor) const
{
    // The chain starts with the entity itself, so a known entity is a kind of itself; an unknown
    // one is a kind of nothing.
    for (const EntityDescription *e : chain(name)) {
        if (e->name == ancestor)
            return true;
    }
    return false;
}

QStringList StoreModel::withSubentities(const QString &name) const
{
    QStringList result;
    // The result follows the order the entities were given in, not their depth, so a child can
    // precede its parent.
    for (const QString &candidate : m_order) {
        if (isKindOf(candidate, name))
            result.append(candidate);
    }
    return result;
}

QList<Attribute> StoreModel::attributes(const QString &name) const
{
    QList<Attribute> result;
    // Own attributes come first, then the parent's. A name declared at two levels appears twice
    // here, whereas attribute() returns just the nearest one.
    for (const EntityDescription *e : chain(name))
        result += e->attributes;
    return result;
}

std::optional<Attribute> StoreModel::attribute(const QString &name, const QString &key) const
{
    const auto entity = m_attributeIndex.constFind(name);
    if (entity == m_attributeIndex.cend())
        return std::nullopt;
    const auto it = entity->constFind(key);
    return it == entity->cend() ? std::nullopt : std::optional(*it);
}

QList<ToOne> StoreModel::toOnes(const QString &name) const
{
    QList<ToOne> result;
    for (const EntityDescription *e : chain(name))
        result += e->toOnes;
    return result;
}

QList<ToMany> StoreModel::toManys(const QString &name) const
{
    QList<ToMany> result;
    for (const EntityDescription *e : chain(name))
        result += e->toManys;
    return result;
}

QList<ManyToMany> StoreModel::manyToManys(const QString &name) const
{
    QList<ManyToMany> result;
    for (const EntityDescription *e : chain(name))
        result += e->manyToManys;
    return result;
}

std::optional<ToOne> StoreModel::toOne(const QString &name, const QString &key) const
{
    const auto entity = m_toOneIndex.constFind(name);
    if (entity == m_toOneIndex.cend())
        return std::nullopt;
    const auto it = entity->constFind(key);
    return it == entity->cend() ? std::nullopt : std::optional(*it);
}

std::optional<ToMany> StoreModel::toMany(const QString &name, const QString &key) const
{
    // To-manys have no index, so this searches the list; as it runs nearest first, an entity's own
    // member wins over a parent's.
    for (const ToMany &r : toManys(name)) {
        if (r.name == key)
            return r;
    }
    return std::nullopt;
}

std::optional<ManyToMany> StoreModel::manyToMany(const QString &name, const QString &key) const
{
    for (const ManyToMany &r : manyToManys(name)) {
        if (r.name == key)
            return r;
    }
    return std::nullopt;
}

bool StoreModel::isQueryableKey(const QString &name, const QString &key) const
{
    return key == QLatin1String("pk") || attribute(name, key) || toOne(name, key);
}
