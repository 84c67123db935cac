#pragma once

#include "Store/Engine/FetchRequest.h"
#include "Store/Engine/ManagedObject.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class ManagedObjectContext;

// A fetch that stays current: a list model of a context's records that runs its query again whenever the
// context saves or takes in another context's save. Used on the context's thread (views: the view context).
class LiveFetch : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { ObjectRole = Qt::UserRole + 1 };

    LiveFetch(ManagedObjectContext *context, FetchRequest request, QObject *parent = nullptr);

    // A new query (for example another user's prompts); the rows follow at once.
    void setFetchRequest(FetchRequest request);
    const FetchRequest &fetchRequest() const { return m_request; }

    QList<ManagedObject *> objects() const;
    template <class T> QList<T *> objectsAs() const
    {
        QList<T *> result;
        for (ManagedObject *object : objects()) {
            if (T *typed = dynamic_cast<T *>(object))
                result.append(typed);
        }
        return result;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // ObjectRole: the record (QObject *).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public Q_SLOTS:
    // Runs the query again: rows in a new order or of other records reset the model; the same rows report
    // their data changed.
    void refetch();

private:
    QPointer<ManagedObjectContext> m_context;
    FetchRequest m_request;
    QList<QPointer<ManagedObject>> m_objects;
};
