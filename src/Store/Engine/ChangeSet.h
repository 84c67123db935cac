#pragma once

#include "Store/Engine/ObjectId.h"

#include <QList>
#include <QVariantHash>

// What one successful save wrote: the values of the columns it wrote, per record, and the links it changed.
// Handed to the view context, which takes it in on the main thread.
struct ChangeSet
{
    struct Write
    {
        ObjectId id;
        QVariantHash values;
    };
    struct Link
    {
        QString joinTable;
        qint64 first = 0;  // value of the join table's first column
        qint64 second = 0; // value of its second column
        bool added = true;
    };

    QList<Write> inserted;
    QList<Write> updated;
    QList<ObjectId> deleted;
    QList<Link> links;

    bool isEmpty() const
    {
        return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty() && links.isEmpty();
    }
};
