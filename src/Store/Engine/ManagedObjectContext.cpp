/*
 * Keeps one in-memory object per stored record, collects changes to those objects, and writes them
 * to SQLite in a single transaction. A fetch runs SQL through selectStored, reuses or builds
 * objects with refresh and materialize, then judges them again by their unsaved values. Changes
 * gather in m_dirty, its twin m_dirtySet and m_pendingLinks until save commits them, clears them
 * and sends out a ChangeSet, which mergeChanges can apply in another context. m_objects maps
 * primary keys to loaded objects, so repeated fetches return the same pointer. The context owns
 * its objects and works on its own thread; perform brings work there from elsewhere.
 */
#include "Store/Engine/ManagedObjectContext.h"

#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Engine/PersistentStore.h"
#include "Store/Engine/StoreLog.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace {
// The name is wrapped as it stands, so it must not contain a double quote itself. Values do not
// pass through here; they are bound to placeholders.
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The shift leaves 62 random bits, 0 to 2^62 - 1, and adding one gives 1 to 2^62. The key
// therefore fits a signed 64-bit column and is always positive, which objectWithPrimaryKey relies
// on when it refuses keys of zero or less.
qint64 newPrimaryKey()
{
    // Random keys let a new record be linked to before it is written, in any context, without a round trip.
    return qint64(QRandomGenerator::system()->generate64() >> 2) + 1;
}

// Booleans are stored as 1 or 0, and columnValue turns any non-zero number back into true. Other
// values are bound unchanged.
QVariant boundValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
}
} // namespace

ManagedObjectContext::ManagedObjectContext(PersistentStore *store, Kind kind, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_kind(kind)
{}

ManagedObjectContext::~ManagedObjectContext()
{
    // QObject would delete these children as well, but only in its own destructor, after m_objects
    // and the other members here are gone. Deleting them now lets them go while the context is
    // still whole.
    qDeleteAll(findChildren<ManagedObject *>(QString(), Qt::FindDirectChildrenOnly));
}

bool ManagedObjectContext::checkThread() const
{
    if (QThread::currentThread() == thread())
        return true;
    qCCritical(lcStore) << "a store context was used off its own thread; the call is refused";
    return false;
}

// The call is queued even when made from the context's own thread, so the work runs after the
// caller returns and needs a running event loop there. Work still waiting when the context is
// destroyed is dropped with it.
void ManagedObjectContext::perform(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Attributes are looked up before to-one relationships. A name that is neither for this entity
// gives skip, which happens with columns that belong to another entity kept in the same root
// table.
ManagedObjectContext::ColumnKind ManagedObjectContext::columnKind(const QString &entityName,
                                                                  const QString &key) const
{
    const StoreModel &model = m_store->model();
    if (const auto attribute = model.attribute(entityName, key)) {
        switch (attribute->type) {
        case AttributeType::Text:
            return ColumnKind::text;
        case AttributeType::Data:
            return ColumnKind::data;
        case AttributeType::Bool:
            return ColumnKind::boolean;
        case AttributeType::Integer:
            return ColumnKind::integer;
        case AttributeType::Double:
            return ColumnKind::number;
        }
    }
    return model.toOne(entityName, key) ? ColumnKind::toOne : ColumnKind::skip;
}

// Null stays null for text, data and to-one keys, but becomes false, 0 or 0.0 for the other
// attribute kinds. insertObject uses this to get default values by converting an empty QVariant,
// so a new record and a stored row with NULL columns look the same in memory.
QVariant ManagedObjectContext::columnValue(ColumnKind kind, const QVariant &raw)
{
    switch (kind) {
    case ColumnKind::text:
        return raw.isNull() ? QVariant() : QVariant(raw.toString());
    case ColumnKind::data:
        return raw.isNull() ? QVariant() : QVariant(raw.toByteArray());
    case ColumnKind::boolean:
        return raw.toLongLong() != 0;
    case ColumnKind::integer:
        return raw.toLongLong();
    case ColumnKind::number:
        return raw.toDouble();
    case ColumnKind::toOne:
        return raw.isNull() ? QVariant() : QVariant(raw.toLongLong());
    case ColumnKind::skip:
        break;
    }
    return QVariant();
}

QVariant ManagedObjectContext::columnValue(const QString &entityName, const QString &key,
                                           const QVariant &raw) const
{
    return columnValue(columnKind(entityName, key), raw);
}

// The columns of one query's rows, with each entity's conversion of them worked out once per query.
struct ManagedObjectContext::RowReader
{
    // The names, and each list in kinds, follow the column order of the query, so one position
    // serves a name, its conversion and its value in the row.
    QStringList names;
    QHash<QString, int> index;
    QHash<QString, QList<ColumnKind>> kinds;

    QVariant value(const QVariantList &row, const QString &name) const
    {
        const int at = index.value(name, -1);
        return at < 0 ? QVariant() : row.at(at);
    }
};

// Works out the conversions at the first row of an entity and reuses them for the later ones. The
// returned reference points into reader.kinds and holds only until another entity is added there.
const QList<ManagedObjectContext::ColumnKind> &
ManagedObjectContext::columnKinds(RowReader &reader, const QString &entityName) const
{
    auto found = reader.kinds.find(entityName);
    if (found == reader.kinds.end()) {
        QList<ColumnKind> kinds;
        for (const QString &name : std::as_const(reader.names))
            kinds.append(columnKind(entityName, name));
        found = reader.kinds.insert(entityName, kinds);
    }
    return *found;
}

// The new object exists in memory only, and save writes its row. It gets a value for each
// attribute and to-one key at once, because the INSERT takes its columns from m_values, and
// refresh and mergeChanges pass over keys that are missing there. Returns nullptr for an unknown
// entity, one without a make function, or a call off the thread.
ManagedObject *ManagedObjectContext::insertObject(const QString &entityName)
{
    const EntityDescription *entity = m_store->model().entity(entityName);
    if (!entity || !entity->make || !checkThread()) {
        qCCritical(lcStore) << "cannot insert a record of" << entityName;
        return nullptr;
    }
    ManagedObject *object = entity->make();
    object->setParent(this);
    object->m_context = this;
    object->m_entity = entityName;
    object->m_primaryKey = newPrimaryKey();
    object->m_inserted = true;
    for (const Attribute &attribute : m_store->model().attributes(entityName))
        object->m_values.insert(attribute.name, columnValue(entityName, attribute.name, QVariant()));
    for (const ToOne &relationship : m_store->model().toOnes(entityName))
        object->m_values.insert(relationship.name, QVariant());
    // An empty set counts as loaded, so links() does not query the join table for a record that
    // has no stored links yet.
    for (const ManyToMany &relationship : m_store->model().manyToManys(entityName))
        object->m_links.insert(relationship.name, {});
    m_objects.insert(object->m_primaryKey, object);
    markDirty(object);
    return object;
}

// m_dirty keeps the order in which records were first changed, which is the order writeChanges
// writes them in; m_dirtySet answers membership quickly. The two must hold the same objects, so
// change them together.
void ManagedObjectContext::markDirty(ManagedObject *object)
{
    if (m_dirtySet.contains(object))
        return;
    m_dirtySet.insert(object);
    m_dirty.append(object);
}

// Marks the record and settles its relationships in memory; the rows go at the next save. Children
// of a cascading relationship are deleted in turn, while under any other rule they only lose their
// reference to this record.
void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->m_context != this || object->m_deleted || !checkThread())
        return;
    // Must be set before the relationships are walked. If a cascade leads back to this record, the
    // inner call returns at the guard above, and execute no longer lists it among the children.
    object->m_deleted = true;
    markDirty(object);
    const StoreModel &model = m_store->model();
    for (const ToMany &relationship : model.toManys(object->m_entity)) {
        const auto children =
            execute({relationship.target, Predicate::eq(relationship.inverse, object), {}, 0});
        for (ManagedObject *child : children) {
            if (relationship.rule == DeleteRule::Cascade)
                deleteObject(child);
            else
                child->setValue(relationship.inverse, QVariant());
        }
    }
    for (const ManyToMany &relationship : model.manyToManys(object->m_entity)) {
        for (ManagedObject *target : object->relatedSet(relationship.name))
            changeLink(object, relationship.name, target, false);
    }
}

// Call this only after m_objects has been searched for the row's key, since it builds a new object
// and would replace the known one in the map. The object is not marked dirty, and its many-to-many
// sets stay unloaded until links() is asked for them.
ManagedObject *ManagedObjectContext::materialize(const RowReader &reader, const QVariantList &row)
{
    const QString entityName = reader.value(row, QStringLiteral("entity")).toString();
    const EntityDescription *entity = m_store->model().entity(entityName);
    if (!entity || !entity->make) {
        qCWarning(lcStore) << "a stored row names an unknown entity" << entityName << "and is skipped";
        return nullptr;
    }
    ManagedObject *object = entity->make();
    object->setParent(this);
    object->m_context = this;
    object->m_entity = entityName;
    object->m_primaryKey = reader.value(row, QStringLiteral("pk")).toLongLong();
    for (const Attribute &attribute : m_store->model().attributes(entityName))
        object->m_values.insert(attribute.name,
                                columnValue(entityName, attribute.name, reader.value(row, attribute.name)));
    for (const ToOne &relationship : m_store->model().toOnes(entityName))
        object->m_values.insert(relationship.name, columnValue(entityName, relationship.name,
                                                               reader.value(row, relationship.name)));
    m_objects.insert(object->m_primaryKey, object);
    return object;
}

// Brings a loaded object up to date with its row while keeping values this context has changed and
// not saved. The new value is stored before the signal goes out, so a slot that reads the property
// sees it, and an equal value sends no signal.
void ManagedObjectContext::refresh(ManagedObject *object, RowReader &reader, const QVariantList &row)
{
    const QList<ColumnKind> &kinds = columnKinds(reader, object->m_entity);
    for (int i = 0; i < row.size(); ++i) {
        const QString &key = reader.names.at(i);
        if (kinds.at(i) == ColumnKind::skip || object->m_changed.contains(key))
            continue;
        auto current = object->m_values.find(key);
        if (current == object->m_values.end())
            continue;
        const QVariant value = columnValue(kinds.at(i), row.at(i));
        if (Predicate::compare(value, *current) != 0) {
            *current = value;
            Q_EMIT object->propertyChanged(key);
        }
    }
}

// Returns matching objects as this context sees them, unsaved changes included. Loaded objects may
// emit propertyChanged while the rows are read. An empty list can mean no match or a failure; only
// error tells them apart.
QList<ManagedObject *> ManagedObjectContext::execute(const FetchRequest &request, StoreError *error)
{
    const StoreModel &model = m_store->model();
    auto fail = [&](const QString &message) {
        qCWarning(lcStore) << "fetch of" << request.entityName << "failed:" << message;
        if (error)
            *error = {1, QStringLiteral("StoreFetchError"), message};
        return QList<ManagedObject *>();
    };
    if (const std::optional<QString> fault = requestFault(request))
        return fail(*fault);

    const QStringList kinds = model.withSubentities(request.entityName);
    // With a limit SQLite orders and stops early (an index on the sort keys reads only those rows). This
    // context's unsaved records are judged by their values in memory and may leave the stored result, so
    // as many more stored rows are read as there are.
    int storedLimit = 0;
    // With a limit of 10 and 3 unsaved records of these kinds, up to 13 rows are read. Even if all
    // 3 are among them and no longer match, 10 are left to fill the result.
    if (request.fetchLimit > 0) {
        storedLimit = request.fetchLimit +
                      int(std::count_if(m_dirty.cbegin(), m_dirty.cend(), [&](const ManagedObject *object) {
                          return kinds.contains(object->m_entity);
                      }));
    }
    QSqlQuery query(m_store->connection());
    if (const std::optional<QString> failure = selectStored(query, QStringLiteral("*"), request, storedLimit))
        return fail(*failure);

    // The primary key is held outside m_values and needs its own branch. The entity name is not
    // offered as a key, so the checks in memory use request.predicate and not the widened one from
    // storedPredicate.
    auto valueOf = [](const ManagedObject *object) {
        return [object](const QString &key) {
            return key == QLatin1String("pk") ? QVariant(object->m_primaryKey) : object->m_values.value(key);
        };
    };
    RowReader reader;
    const QSqlRecord columns = query.record();
    for (int i = 0; i < columns.count(); ++i) {
        reader.names.append(columns.fieldName(i));
        reader.index.insert(reader.names.last(), i);
    }
    const int pkColumn = int(reader.index.value(QStringLiteral("pk"), -1));
    QList<ManagedObject *> result;
    QSet<ManagedObject *> seen;
    QVariantList row(reader.names.size());
    while (query.next()) {
        // Values by position: a QSqlRecord per row would copy every column's name and value again.
        for (int i = 0; i < row.size(); ++i)
            row[i] = query.value(i);
        ManagedObject *object = pkColumn < 0 ? nullptr : m_objects.value(row.at(pkColumn).toLongLong());
        if (object)
            refresh(object, reader, row);
        else
            object = materialize(reader, row);
        // This context's own unsaved values decide, so the row is checked again in memory.
        if (object && !object->m_deleted && request.predicate.matches(valueOf(object))) {
            result.append(object);
            seen.insert(object);
        }
    }
    // Adds what the SELECT could not find: new records, and changed ones that match only by their
    // unsaved values. Without the seen set, a dirty record whose stored row also matched would be
    // listed twice.
    for (ManagedObject *object : std::as_const(m_dirty)) {
        if (!seen.contains(object) && !object->m_deleted && kinds.contains(object->m_entity) &&
            request.predicate.matches(valueOf(object)))
            result.append(object);
    }
    // SQLite's order is not enough here, even with a limit. It followed the stored values, while
    // unsaved records may hold other sort values, and those found only in memory were appended at
    // the end.
    if (!request.sortDescriptors.isEmpty()) {
        // Each record's sort values are read once, not at every comparison.
        QList<std::pair<QVariantList, ManagedObject *>> keyed;
        keyed.reserve(result.size());
        for (ManagedObject *object : std::as_const(result)) {
            QVariantList values;
            for (const SortDescriptor &sort : request.sortDescriptors)
                values.append(valueOf(object)(sort.key));
            keyed.append({values, object});
        }
        // The first key that differs decides, and records equal in all keys keep their earlier
        // relative order. Returning false for equal records is required, as std::stable_sort needs
        // a strict ordering.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            for (qsizetype i = 0; i < request.sortDescriptors.size(); ++i) {
                const int order = Predicate::compare(a.first.at(i), b.first.at(i));
                if (order != 0)
                    return request.sortDescriptors.at(i).ascending ? order < 0 : order > 0;
            }
            return false;
        });
        for (qsizetype i = 0; i < keyed.size(); ++i)
            result[i] = keyed.at(i).second;
    }
    // Cut only after sorting, since an unsaved record appended last may belong at the front.
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
    return result;
}

// Returns the reason a request cannot run, or nothing when it can. Predicate and sort keys are
// checked against the model because they become column names in the SQL text, where they cannot be
// bound as values.
std::optional<QString> ManagedObjectContext::requestFault(const FetchRequest &request) const
{
    const StoreModel &model = m_store->model();
    if (!checkThread())
        return QStringLiteral("wrong thread");
    if (!model.entity(request.entityName))
        return QStringLiteral("unknown entity");
    QStringList keys = request.predicate.keys();
    for (const SortDescriptor &sort : request.sortDescriptors)
        keys.append(sort.key);
    for (const QString &key : std::as_const(keys)) {
        if (!model.isQueryableKey(request.entityName, key))
            return QStringLiteral("unknown key %1").arg(key);
    }
    return std::nullopt;
}

// Entities with a common root share one table. When the request covers as many kinds as the root
// does, the table has no others to exclude and the predicate is used alone. If the root covers
// three kinds and the request one of them, 1 differs from 3 and a test on the entity column is
// added.
Predicate ManagedObjectContext::storedPredicate(const FetchRequest &request) const
{
    const StoreModel &model = m_store->model();
    const QStringList kinds = model.withSubentities(request.entityName);
    if (kinds.size() == model.withSubentities(model.rootOf(request.entityName)).size())
        return request.predicate;
    return request.predicate && Predicate::in(QStringLiteral("entity"), kinds);
}

// Leaves the query executed and placed before its first row, or returns the error text. Sorting is
// added to the SQL only with a limit, where it decides which rows are read; otherwise execute
// sorts in memory.
std::optional<QString> ManagedObjectContext::selectStored(QSqlQuery &query, const QString &columns,
                                                          const FetchRequest &request, int limit) const
{
    QVariantList binds;
    // This form of arg() fills all markers in one pass, so a percent sign and digit inside an
    // inserted part are not taken for a marker. toSql also fills binds, which must be added below
    // in the same order as its placeholders.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(columns, quoted(m_store->model().rootOf(request.entityName)),
                           storedPredicate(request).toSql(binds));
    if (limit > 0) {
        // SQLite orders as Predicate::compare does: NULL first, numbers by value, texts by code point.
        QStringList order;
        for (const SortDescriptor &sort : request.sortDescriptors)
            order.append(quoted(sort.key) +
                         (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    }
    // Has to be set before the query runs. Rows are then not cached for going back, so callers may
    // only step through them with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return query.lastError().text();
    for (const QVariant &bind : std::as_const(binds))
        query.addBindValue(boundValue(bind));
    if (!query.exec())
        return query.lastError().text();
    return std::nullopt;
}

// Counts without building objects and stops at limit. With a limit of 5 and 2 matching unsaved
// records, at most 3 more stored rows are counted. A limit of zero or less gives 0 without a
// query; a failed request also gives 0, with error filled in.
int ManagedObjectContext::countUpTo(const FetchRequest &request, int limit, StoreError *error)
{
    auto fail = [&](const QString &message) {
        qCWarning(lcStore) << "count of" << request.entityName << "failed:" << message;
        if (error)
            *error = {1, QStringLiteral("StoreFetchError"), message};
        return 0;
    };
    if (const std::optional<QString> fault = requestFault(request))
        return fail(*fault);
    const QStringList kinds = m_store->model().withSubentities(request.entityName);
    // Unsaved records count by their values in memory: new ones may match, changed or deleted ones may no
    // longer match what is stored.
    int count = 0;
    for (const ManagedObject *object : std::as_const(m_dirty)) {
        if (count < limit && !object->m_deleted && kinds.contains(object->m_entity) &&
            request.predicate.matches([object](const QString &key) {
                return key == QLatin1String("pk") ? QVariant(object->m_primaryKey)
                                                  : object->m_values.value(key);
            }))
            ++count;
    }
    if (count >= limit)
        return count;
    QSqlQuery query(m_store->connection());
    if (const std::optional<QString> failure = selectStored(query, QStringLiteral("pk"), request))
        return fail(*failure);
    // Stored rows this context has not changed; SQLite stops reading once the limit is reached.
    while (count < limit && query.next()) {
        // A dirty record was already judged by its values in memory above, whether it matched or
        // not, so its stored row is passed over here.
        ManagedObject *loaded = m_objects.value(query.value(0).toLongLong());
        if (!loaded || !m_dirtySet.contains(loaded))
            ++count;
    }
    return count;
}

// Looks among the loaded objects first, and their state is final: one that is deleted or of
// another kind gives nullptr without a query, because its row may stay in the table until the next
// save. A subentity of entityName is accepted.
ManagedObject *ManagedObjectContext::objectWithPrimaryKey(const QString &entityName, qint64 primaryKey)
{
    if (primaryKey <= 0 || !checkThread())
        return nullptr;
    if (ManagedObject *object = m_objects.value(primaryKey)) {
        return m_store->model().isKindOf(object->m_entity, entityName) && !object->m_deleted ? object
                                                                                             : nullptr;
    }
    const auto found = execute({entityName, Predicate::eq(QStringLiteral("pk"), primaryKey), {}, 1});
    return found.isEmpty() ? nullptr : found.first();
}

ManagedObject *ManagedObjectContext::existingObject(const ObjectId &id)
{
    // An id whose entity the model does not know is turned away here, before execute could log it
    // as a failed fetch.
    if (!id.isValid() || !m_store->model().entity(id.entity()))
        return nullptr;
    return objectWithPrimaryKey(id.entity(), id.primaryKey());
}

// Loads the keys linked to a record on first use and keeps them in m_links. The reference points
// into that hash, so do not hold it across another links() call for the same object.
QSet<qint64> &ManagedObjectContext::links(const ManagedObject *object, const QString &relationship)
{
    auto it = object->m_links.find(relationship);
    if (it != object->m_links.end())
        return it.value();
    const auto description = m_store->model().manyToMany(object->m_entity, relationship);
    QSet<qint64> loaded;
    if (description) {
        QSqlQuery query(m_store->connection());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(quoted(description->targetColumn), quoted(description->joinTable),
                               quoted(description->ownColumn)));
        query.addBindValue(object->m_primaryKey);
        if (query.exec()) {
            while (query.next())
                loaded.insert(query.value(0).toLongLong());
        } else {
            qCWarning(lcStore) << "cannot read" << relationship << ":" << query.lastError().text();
        }
        // Links this context changed but has not saved yet.
        const bool ownIsFirst = description->ownColumn < description->targetColumn;
        // Replayed in the order the changes were made, so the last one for a pair wins. If the
        // table holds key 5 and the pending changes add 7 and then remove 5, the set ends as 7
        // alone.
        for (const PendingLink &link : std::as_const(m_pendingLinks)) {
            if (link.joinTable != description->joinTable)
                continue;
            const qint64 own = ownIsFirst ? link.first : link.second;
            const qint64 other = ownIsFirst ? link.second : link.first;
            if (own != object->m_primaryKey)
                continue;
            if (link.added)
                loaded.insert(other);
            else
                loaded.remove(other);
        }
    }
    return object->m_links.insert(relationship, loaded).value();
}

// Changes both ends in memory and queues one join-table change for save. Both objects must belong
// to this context. Asking for a state that already holds does nothing, so it queues no second
// change and sends no signals.
void ManagedObjectContext::changeLink(ManagedObject *object, const QString &relationship,
                                      ManagedObject *target, bool add)
{
    const auto description = m_store->model().manyToMany(object->m_entity, relationship);
    if (!description || !target || target->m_context != this)
        return;
    QSet<qint64> &own = links(object, relationship);
    if (own.contains(target->m_primaryKey) == add)
        return;
    if (add)
        own.insert(target->m_primaryKey);
    else
        own.remove(target->m_primaryKey);
    // The first set must be finished with before this call. When object and target are the same
    // record, loading the second set can move the first one in the hash and leave its reference
    // stale.
    QSet<qint64> &inverse = links(target, description->inverse);
    if (add)
        inverse.insert(object->m_primaryKey);
    else
        inverse.remove(object->m_primaryKey);
    // Join tables keep their two columns in name order, whichever side made the change.
    const bool ownIsFirst = description->ownColumn < description->targetColumn;
    // If the own column is named b and the target column a, linking object 5 to target 9 queues
    // columns a, b with values 9, 5. links() and mergeChanges use the same name comparison to read
    // a pair back, so the three must agree.
    m_pendingLinks.append({description->joinTable,
                           ownIsFirst ? description->ownColumn : description->targetColumn,
                           ownIsFirst ? description->targetColumn : description->ownColumn,
                           ownIsFirst ? object->m_primaryKey : target->m_primaryKey,
                           ownIsFirst ? target->m_primaryKey : object->m_primaryKey, add});
    Q_EMIT object->propertyChanged(relationship);
    Q_EMIT target->propertyChanged(description->inverse);
}

// Both lists are needed, because changeLink queues a link without marking either record dirty.
bool ManagedObjectContext::hasChanges() const
{
    return !m_dirty.isEmpty() || !m_pendingLinks.isEmpty();
}

// Writes all pending work in one transaction and returns true only after COMMIT succeeds. It
// leaves the pending lists alone, so after a failure the same changes are still there for another
// save. The contents of changes count only when it returns true, since entries are added even for
// a statement that failed.
bool ManagedObjectContext::writeChanges(ChangeSet &changes, StoreError *error)
{
    const StoreModel &model = m_store->model();
    QSqlDatabase db = m_store->connection();
    int statement = 0;
    auto exec = [&](QSqlQuery &query) {
        if (!query.exec()) {
            if (error)
                *error = StoreError::fromSql(query.lastError());
            return false;
        }
        // Numbers the successful statements of this save from 0, which is BEGIN; the ROLLBACK does
        // not pass through here.
        m_store->statementExecuted(statement++);
        return true;
    };
    auto prepare = [&](QSqlQuery &query, const QString &sql) {
        if (!query.prepare(sql)) {
            if (error)
                *error = StoreError::fromSql(query.lastError());
            return false;
        }
        return true;
    };

    // IMMEDIATE takes SQLite's write lock at the start, so a competing writer shows up here and
    // not halfway through the changes.
    QSqlQuery begin(db);
    if (!prepare(begin, QStringLiteral("BEGIN IMMEDIATE")) || !exec(begin))
        return false;
    bool ok = true;
    for (ManagedObject *object : std::as_const(m_dirty)) {
        if (!ok)
            break;
        const QString table = quoted(model.rootOf(object->m_entity));
        QSqlQuery query(db);
        if (object->m_deleted) {
            // A record created and deleted between two saves has no row to remove, and other
            // contexts need not hear of it.
            if (object->m_inserted)
                continue;
            ok = prepare(query, QStringLiteral("DELETE FROM %1 WHERE pk = ?").arg(table));
            query.addBindValue(object->m_primaryKey);
            ok = ok && exec(query);
            changes.deleted.append(object->objectID());
            continue;
        }
        QStringList columns;
        if (object->m_inserted) {
            columns = object->m_values.keys();
            columns.sort();
        } else {
            // Only changed columns are written, so values another context has saved in the other
            // columns stay as they are. Sorting gives the same SQL text for the same set of
            // columns.
            columns = object->m_changed.values();
            columns.sort();
        }
        if (columns.isEmpty())
            continue;
        QVariantHash written;
        QStringList quotedColumns;
        for (const QString &column : std::as_const(columns)) {
            quotedColumns.append(quoted(column));
            // The value is kept in its in-memory form, not the bound one, so a boolean remains a
            // boolean when mergeChanges compares and stores it.
            written.insert(column, object->m_values.value(column));
        }
        if (object->m_inserted) {
            // Two extra marks serve pk and entity. For columns a and b this gives four, bound in
            // the order pk, entity, a, b.
            QStringList marks(columns.size() + 2, QStringLiteral("?"));
            ok = prepare(query,
                         QStringLiteral("INSERT INTO %1 (pk, entity, %2) VALUES (%3)")
                             .arg(table, quotedColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            query.addBindValue(object->m_primaryKey);
            query.addBindValue(object->m_entity);
        } else {
            // The separator supplies the placeholders between columns, and the template supplies
            // the last. Columns a and b become "a" = ?, "b" = ? and the key is bound last, for the
            // WHERE.
            ok = prepare(query, QStringLiteral("UPDATE %1 SET %2 = ? WHERE pk = ?")
                                    .arg(table, quotedColumns.join(QStringLiteral(" = ?, "))));
        }
        for (const QString &column : std::as_const(columns))
            query.addBindValue(boundValue(object->m_values.value(column)));
        if (!object->m_inserted)
            query.addBindValue(object->m_primaryKey);
        ok = ok && exec(query);
        (object->m_inserted ? changes.inserted : changes.updated).append({object->objectID(), written});
    }
    // Links come after the records, so a new record at either end already has its row. They run in
    // the order they were made, which lets an add followed by a remove end as removed.
    for (const PendingLink &link : std::as_const(m_pendingLinks)) {
        if (!ok)
            break;
        QSqlQuery query(db);
        const QString table = quoted(link.joinTable);
        const QString columns = quoted(link.firstColumn) + QLatin1Char(',') + quoted(link.secondColumn);
        ok = prepare(query,
                     link.added
                         ? QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (?, ?)").arg(table, columns)
                         : QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                               .arg(table, quoted(link.firstColumn), quoted(link.secondColumn)));
        query.addBindValue(link.first);
        query.addBindValue(link.second);
        ok = ok && exec(query);
        changes.links.append({link.joinTable, link.first, link.second, link.added});
    }
    QSqlQuery commit(db);
    // A failed COMMIT can leave the transaction open, so it goes on to the rollback as a failed
    // write does; otherwise the next BEGIN on this connection would fail.
    if (ok && prepare(commit, QStringLiteral("COMMIT")) && exec(commit))
        return true;
    QSqlQuery rollback(db);
    // SQLite rolls back by itself after some failures (a full disk): then there is nothing left to roll
    // back, and the failure itself is reported by the caller.
    if (!rollback.exec(QStringLiteral("ROLLBACK")))
        qCDebug(lcStore) << "rollback after a failed save:" << rollback.lastError().text();
    return false;
}

// Returns false both when there was nothing to save and when saving failed; error is filled in
// only for a failure.
bool ManagedObjectContext::save(StoreError *error)
{
    if (!checkThread()) {
        if (error)
            *error = {2, QStringLiteral("StoreThreadError"), QStringLiteral("used off its thread")};
        return false;
    }
    if (!hasChanges())
        return false;
    ChangeSet changes;
    if (!writeChanges(changes, error))
        return false;
    // Runs only after the commit. Deleted objects leave the map but are not freed, so pointers to
    // them stay valid until the context is destroyed.
    for (ManagedObject *object : std::as_const(m_dirty)) {
        if (object->m_deleted)
            m_objects.remove(object->m_primaryKey);
        object->m_inserted = false;
        object->m_changed.clear();
    }
    // Cleared before the signals, so a change made by a slot is kept for the next save and not
    // wiped with the ones just written.
    m_dirty.clear();
    m_dirtySet.clear();
    m_pendingLinks.clear();
    Q_EMIT m_store->didSave(this, changes);
    Q_EMIT didSave(changes);
    return true;
}

bool ManagedObjectContext::saveData(StoreError *failure)
{
    // Checked first so that a false from save() below can only mean a failure, and having nothing
    // to save is not logged as one.
    if (!hasChanges())
        return false;
    StoreError error;
    if (save(&error)) {
        const bool onMain = QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
        // The first value tells whether this ran on the application's main thread, the second
        // whether the context is of the View kind.
        DebugLine::print(QStringLiteral("stream messages saved is main: %1 %2")
                             .arg(onMain ? QLatin1String("true") : QLatin1String("false"),
                                  m_kind == Kind::View ? QLatin1String("true") : QLatin1String("false")));
        return true;
    }
    DebugLine::print(QStringLiteral("saveData error: ") + error.message);
    // A failure the program survives: logged once, at error level.
    qCCritical(lcStore).noquote() << "saveData error:" << error.message;
    Analytics::log(GAEvent::save_error,
                   QVariantMap{{QStringLiteral("code"), error.code}, {QStringLiteral("msg"), error.domain}});
    if (failure)
        *failure = error;
    return false;
}

// Applies what another context saved to the objects loaded here. Inserted records are not handled,
// as a later fetch builds them from their rows. A call from another thread is refused and sends no
// didMergeChanges.
void ManagedObjectContext::mergeChanges(const ChangeSet &changes)
{
    if (!checkThread())
        return;
    auto apply = [this](const ChangeSet::Write &write) {
        ManagedObject *object = m_objects.value(write.id.primaryKey());
        if (!object || object->m_deleted)
            return;
        for (auto it = write.values.cbegin(); it != write.values.cend(); ++it) {
            // Property by property: what this context changed itself and has not saved wins.
            if (object->m_changed.contains(it.key()) || !object->m_values.contains(it.key()))
                continue;
            if (Predicate::compare(object->m_values.value(it.key()), it.value()) != 0) {
                object->m_values.insert(it.key(), it.value());
                Q_EMIT object->propertyChanged(it.key());
            }
        }
    };
    for (const ChangeSet::Write &write : changes.updated)
        apply(write);
    // A deletion elsewhere wins over unsaved edits here: the record leaves both dirty collections,
    // so the next save does not try to update a missing row. The object itself is not freed. A
    // record this context has yet to insert is left alone.
    for (const ObjectId &id : changes.deleted) {
        ManagedObject *object = m_objects.value(id.primaryKey());
        if (object && !object->m_inserted) {
            object->m_deleted = true;
            m_objects.remove(id.primaryKey());
            if (m_dirtySet.remove(object))
                m_dirty.removeOne(object);
        }
    }
    for (const ChangeSet::Link &link : changes.links) {
        for (const qint64 key : {link.first, link.second}) {
            ManagedObject *object = m_objects.value(key);
            if (!object)
                continue;
            for (const ManyToMany &relationship : m_store->model().manyToManys(object->m_entity)) {
                // A set that is not loaded needs no update, since links() will read the stored
                // rows when it is first asked for.
                auto it = object->m_links.find(relationship.name);
                if (relationship.joinTable != link.joinTable || it == object->m_links.end())
                    continue;
                const bool ownIsFirst = relationship.ownColumn < relationship.targetColumn;
                // Picks the relationship that has this record on the right side, which matters
                // when both directions of a join table belong to one entity. For a link 5, 9 and
                // record 9, only a relationship whose own column comes second passes, and the
                // other key is 5.
                if ((ownIsFirst ? link.first : link.second) != key)
                    continue;
                const qint64 other = ownIsFirst ? link.second : link.first;
                if (link.added)
                    it->insert(other);
                else
                    it->remove(other);
                Q_EMIT object->propertyChanged(relationship.name);
            }
        }
    }
    Q_EMIT didMergeChanges(changes);
}
