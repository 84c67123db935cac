#pragma once

#include "Store/Engine/ObjectId.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>

class ManagedObjectContext;

// One stored record as seen from one context. It belongs to that context's thread and never leaves it;
// hand its objectID() to other threads. Entity classes derive from it and get typed accessors from their
// attribute table (AttributeTable.h) and the relationship helpers; the context does the loading, tracking
// and saving.
class ManagedObject : public QObject
{
    Q_OBJECT
public:
    ~ManagedObject() override;

    QString entityName() const { return m_entity; }
    qint64 primaryKey() const { return m_primaryKey; }
    ObjectId objectID() const { return ObjectId(m_entity, m_primaryKey); }
    ManagedObjectContext *managedObjectContext() const { return m_context; }

    bool isInserted() const { return m_inserted; }
    bool isDeleted() const { return m_deleted; }
    bool hasChanges() const { return m_inserted || m_deleted || !m_changed.isEmpty(); }
    QSet<QString> changedKeys() const { return m_changed; }

    // An attribute's value, or a to-one's primary key; a null QVariant when absent.
    QVariant value(const QString &key) const;
    // Sets an attribute or a to-one (given the target's primary key). Marks it changed only when it differs.
    void setValue(const QString &key, const QVariant &value);

    // The same record in another context (an existing-object lookup by id); nullptr when it cannot be found.
    template <class T> T *inContext(ManagedObjectContext *context) const;

    // Relationships by name. To-one targets are loaded through the context; to-many sets have no order.
    ManagedObject *related(const QString &relationship) const;
    void setRelated(const QString &relationship, const ManagedObject *target);
    QList<ManagedObject *> relatedSet(const QString &relationship) const;
    void addRelated(const QString &relationship, ManagedObject *target);
    void removeRelated(const QString &relationship, ManagedObject *target);

    template <class T> T *relatedAs(const QString &relationship) const
    {
        return dynamic_cast<T *>(related(relationship));
    }
    template <class T> QList<T *> relatedSetAs(const QString &relationship) const
    {
        QList<T *> result;
        for (ManagedObject *object : relatedSet(relationship)) {
            if (T *typed = dynamic_cast<T *>(object))
                result.append(typed);
        }
        return result;
    }

Q_SIGNALS:
    // A property changed, by this context's code or by a merged save of another context.
    void propertyChanged(const QString &key);

protected:
    ManagedObject() = default;

    // What the typed accessors of an attribute table read (value() without the out-of-line call).
    QVariant storedValue(const QString &key) const { return m_values.value(key); }

private:
    friend class ManagedObjectContext;

    ManagedObjectContext *m_context = nullptr;
    QString m_entity;
    qint64 m_primaryKey = 0;
    QVariantHash m_values;
    QSet<QString> m_changed;
    bool m_inserted = false;
    bool m_deleted = false;
    // Many-to-many sets loaded so far, by relationship name: primary keys of the targets.
    mutable QHash<QString, QSet<qint64>> m_links;
};

#include "Store/Engine/ManagedObjectContext.h"

template <class T> T *ManagedObject::inContext(ManagedObjectContext *context) const
{
    return context ? context->template object<T>(objectID()) : nullptr;
}
