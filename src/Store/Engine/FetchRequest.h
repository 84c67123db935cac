#pragma once

#include "Store/Engine/Predicate.h"

#include <QList>
#include <QString>

struct SortDescriptor
{
    QString key;
    bool ascending = true;
};

// A query on one entity (and its sub-entities): a typed predicate, an order and an optional limit.
// Keys are checked against the entity before anything reaches SQL.
struct FetchRequest
{
    QString entityName;
    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;
};
