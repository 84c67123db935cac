/*
 * Runs a fetch request against a context and serves the records as a flat list model.
 * Construction, a new request and the context's two signals all end in refetch, which compares the
 * result with the held rows and reports either changed data or a reset.
 */
#include "Store/Engine/LiveFetch.h"

#include "Store/Engine/ManagedObjectContext.h"

LiveFetch::LiveFetch(ManagedObjectContext *context, FetchRequest request, QObject *parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_request(std::move(request))
{
    if (context) {
        connect(context, &ManagedObjectContext::didSave, this, &LiveFetch::refetch);
        connect(context, &ManagedObjectContext::didMergeChanges, this, &LiveFetch::refetch);
    }
    refetch();
}

void LiveFetch::setFetchRequest(FetchRequest request)
{
    m_request = std::move(request);
    refetch();
}

QList<ManagedObject *> LiveFetch::objects() const
{
    QList<ManagedObject *> result;
    for (const QPointer<ManagedObject> &object : m_objects) {
        // Records destroyed since the last fetch are skipped, so the result may be shorter than
        // rowCount().
        if (object)
            result.append(object);
    }
    return result;
}

int LiveFetch::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant LiveFetch::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_objects.size() || role != ObjectRole)
        return {};
    return QVariant::fromValue<QObject *>(m_objects.at(index.row()).data());
}

QHash<int, QByteArray> LiveFetch::roleNames() const
{
    return {{ObjectRole, QByteArrayLiteral("object")}};
}

void LiveFetch::refetch()
{
    QList<ManagedObject *> found = m_context ? m_context->execute(m_request) : QList<ManagedObject *>();
    // Position counts too: held A, B, C against found A, C, B has equal sizes but differs at row
    // 1, so the model resets.
    bool same = found.size() == m_objects.size();
    for (qsizetype i = 0; same && i < found.size(); ++i)
        same = found.at(i) == m_objects.at(i).data();
    if (same) {
        // With no rows there is no valid index to report.
        if (!found.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(found.size()) - 1));
        return;
    }
    beginResetModel();
    m_objects.clear();
    for (ManagedObject *object : std::as_const(found))
        m_objects.append(object);
    endResetModel();
}
