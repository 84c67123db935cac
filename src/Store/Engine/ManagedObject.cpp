/*
 * Keeps a record's column values in m_values and passes changes through setValue, which normalises
 * a value, drops it if nothing differs, and otherwise marks the record dirty in its context.
 * Relationships hold no object pointers: a to-one is the target's primary key in a column, a
 * to-many is the inverse column on the targets, and a many-to-many is read and changed as links
 * through the context.
 */
#include "Store/Engine/ManagedObject.h"

#include "Store/Engine/PersistentStore.h"
#include "Store/Engine/StoreLog.h"

ManagedObject::~ManagedObject() = default;

QVariant ManagedObject::value(const QString &key) const
{
    return m_values.value(key);
}

void ManagedObject::setValue(const QString &key, const QVariant &value)
{
    // Without a context, off its thread or on a deleted record, the write is dropped and no signal
    // goes out.
    if (!m_context || !m_context->checkThread() || m_deleted)
        return;
    if (!m_values.contains(key)) {
        qCCritical(lcStore) << m_entity << "has no attribute" << key;
        return;
    }
    QVariant typed = value;
    if (const auto attribute = m_context->store()->model().attribute(m_entity, key)) {
        if (attribute->type == AttributeType::Text || attribute->type == AttributeType::Data)
            typed = value.isNull() ? QVariant() : value;
        typed = m_context->columnValue(m_entity, key, typed);
    } else {
        // A known key that is no attribute is treated as a to-one and held as a 64-bit key: "12"
        // becomes 12, and null clears the link.
        typed = value.isNull() ? QVariant() : QVariant(value.toLongLong());
    }
    const QVariant &current = m_values[key];
    if (current.isNull() == typed.isNull() && Predicate::compare(current, typed) == 0 &&
        current.typeId() == typed.typeId())
        return;
    m_values.insert(key, typed);
    // An inserted record already counts as changed as a whole, so single keys are tracked only for
    // the others.
    if (!m_inserted)
        m_changed.insert(key);
    m_context->markDirty(this);
    // Comes last, so that listeners find the new value and the dirty mark in place.
    Q_EMIT propertyChanged(key);
}

ManagedObject *ManagedObject::related(const QString &relationship) const
{
    if (!m_context)
        return nullptr;
    const auto description = m_context->store()->model().toOne(m_entity, relationship);
    if (!description)
        return nullptr;
    const QVariant key = m_values.value(relationship);
    return key.isNull() ? nullptr : m_context->objectWithPrimaryKey(description->target, key.toLongLong());
}

void ManagedObject::setRelated(const QString &relationship, const ManagedObject *target)
{
    if (target && target->m_context != m_context) {
        qCCritical(lcStore) << "a relationship may only link records of one context";
        return;
    }
    setValue(relationship, target ? QVariant(target->m_primaryKey) : QVariant());
}

QList<ManagedObject *> ManagedObject::relatedSet(const QString &relationship) const
{
    QList<ManagedObject *> result;
    if (!m_context)
        return result;
    const StoreModel &model = m_context->store()->model();
    if (const auto toMany = model.toMany(m_entity, relationship))
        return m_context->execute({toMany->target, Predicate::eq(toMany->inverse, this), {}, 0});
    if (const auto manyToMany = model.manyToMany(m_entity, relationship)) {
        for (const qint64 key : m_context->links(this, relationship)) {
            if (ManagedObject *object = m_context->objectWithPrimaryKey(manyToMany->target, key))
                result.append(object);
        }
    }
    return result;
}

void ManagedObject::addRelated(const QString &relationship, ManagedObject *target)
{
    if (!m_context || !target)
        return;
    // Adding record 7 to owner 3 writes 3 into record 7's inverse column, so 7 is the record that
    // changes, and an earlier owner is replaced.
    if (const auto toMany = m_context->store()->model().toMany(m_entity, relationship))
        target->setRelated(toMany->inverse, this);
    else
        m_context->changeLink(this, relationship, target, true);
}

void ManagedObject::removeRelated(const QString &relationship, ManagedObject *target)
{
    if (!m_context || !target)
        return;
    if (const auto toMany = m_context->store()->model().toMany(m_entity, relationship)) {
        // A target that by now points at another owner keeps that link.
        if (target->value(toMany->inverse).toLongLong() == m_primaryKey)
            target->setValue(toMany->inverse, QVariant());
    } else {
        m_context->changeLink(this, relationship, target, false);
    }
}
