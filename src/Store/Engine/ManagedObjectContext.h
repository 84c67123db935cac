#pragma once

#include "Store/Engine/ChangeSet.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Engine/StoreError.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlRecord>

#include <functional>
#include <optional>

class ManagedObject;
class PersistentStore;
class QSqlQuery;

// A unit of work on the store, used on the thread that made it (the main thread for the view context).
// It keeps one object per record (identity map), tracks changed properties, and save() writes only the
// changed columns of changed rows in one transaction. Fetches see this context's unsaved changes.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    enum class Kind { View, Background };

    ManagedObjectContext(PersistentStore *store, Kind kind, QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    PersistentStore *store() const { return m_store; }
    Kind kind() const { return m_kind; }

    // A new record of `T`, saved with the next save.
    template <class T> T *insert() { return static_cast<T *>(insertObject(T::entityName())); }
    ManagedObject *insertObject(const QString &entityName);

    // Marks a record deleted; its to-many relationships follow their delete rules (cascade or nullify).
    void deleteObject(ManagedObject *object);

    QList<ManagedObject *> execute(const FetchRequest &request, StoreError *error = nullptr);
    // How many records match `request`, counted up to `limit` (order and the request's own limit ignored),
    // this context's unsaved changes included; reads keys only, never whole records, and stops at `limit`.
    int countUpTo(const FetchRequest &request, int limit, StoreError *error = nullptr);
    bool exists(const FetchRequest &request, StoreError *error = nullptr)
    {
        return countUpTo(request, 1, error) > 0;
    }
    template <class T>
    QList<T *> fetch(const Predicate &predicate = {}, const QList<SortDescriptor> &sort = {},
                     StoreError *error = nullptr)
    {
        QList<T *> result;
        for (ManagedObject *object : execute({T::entityName(), predicate, sort, 0}, error))
            result.append(static_cast<T *>(object));
        return result;
    }

    // The record of `id` in this context, loaded when needed; nullptr when it does not exist or is not a `T`.
    ManagedObject *existingObject(const ObjectId &id);
    template <class T> T *object(const ObjectId &id) { return dynamic_cast<T *>(existingObject(id)); }
    ManagedObject *objectWithPrimaryKey(const QString &entityName, qint64 primaryKey);

    bool hasChanges() const;
    // Writes every change in one transaction. On failure nothing is written and the changes stay.
    bool save(StoreError *error = nullptr);
    // save() when there are changes; a failure is logged and reported as the usage event "save_error", and
    // `failure` (when given) gets it. The changes of a failed save stay, so the next save writes them again.
    // True only when a save took place and succeeded.
    bool saveData(StoreError *failure = nullptr);

    // Runs `work` on this context's thread, after what is already queued there.
    void perform(std::function<void()> work);

    // Takes in another context's save: unchanged properties of loaded records take the saved values.
    void mergeChanges(const ChangeSet &changes);

Q_SIGNALS:
    void didSave(const ChangeSet &changes);
    void didMergeChanges(const ChangeSet &changes);

private:
    friend class ManagedObject;

    bool checkThread() const;
    // The request's error, or nothing when it may run on this context.
    std::optional<QString> requestFault(const FetchRequest &request) const;
    // The predicate of `request` on its root table, limited to the entity and its sub-entities.
    Predicate storedPredicate(const FetchRequest &request) const;
    // Runs `SELECT columns` over the stored rows of the request's entity that its predicate matches, with
    // its values bound, never spliced in; with a `limit`, the first rows in the request's order only. The
    // database's error text when that fails.
    std::optional<QString> selectStored(QSqlQuery &query, const QString &columns,
                                        const FetchRequest &request, int limit = 0) const;
    void markDirty(ManagedObject *object);
    // How a stored column becomes a property value of an entity (skip: not one of its properties).
    enum class ColumnKind { skip, text, data, boolean, integer, number, toOne };
    struct RowReader;
    ColumnKind columnKind(const QString &entityName, const QString &key) const;
    const QList<ColumnKind> &columnKinds(RowReader &reader, const QString &entityName) const;
    static QVariant columnValue(ColumnKind kind, const QVariant &raw);
    QVariant columnValue(const QString &entityName, const QString &key, const QVariant &raw) const;
    ManagedObject *materialize(const RowReader &reader, const QVariantList &row);
    void refresh(ManagedObject *object, RowReader &reader, const QVariantList &row);
    QSet<qint64> &links(const ManagedObject *object, const QString &relationship);
    void changeLink(ManagedObject *object, const QString &relationship, ManagedObject *target, bool add);
    bool writeChanges(ChangeSet &changes, StoreError *error);

    struct PendingLink
    {
        QString joinTable;
        QString firstColumn;
        QString secondColumn;
        qint64 first = 0;
        qint64 second = 0;
        bool added = true;
    };

    PersistentStore *m_store;
    Kind m_kind;
    QHash<qint64, ManagedObject *> m_objects;
    QList<ManagedObject *> m_dirty;
    QSet<ManagedObject *> m_dirtySet;
    QList<PendingLink> m_pendingLinks;
};
