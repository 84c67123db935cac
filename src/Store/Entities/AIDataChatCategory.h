#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Engine/StoreError.h"

#include <optional>

class AIDataChatPeople;
class ManagedObjectContext;

// AIDataChatCategory's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatCategory_ATTRIBUTES(A) A(QString, name, Name)

// A category that bots are listed under.
class AIDataChatCategory : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatCategory"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIDataChatCategory_ATTRIBUTES)

    QList<AIDataChatPeople *> people() const;
    void addPeopleObject(AIDataChatPeople *value);
    void removePeopleObject(AIDataChatPeople *value);

    // The categories whose name is one of `names`: one bound value per name, no order, no limit.
    static FetchRequest fetchRequestForNames(const QStringList &names);

    // The categories named in `names` (split at commas, empty pieces dropped, no trimming; a text without a
    // comma is one name): the new ones first, then those found. Does not save. On a failed fetch nothing is
    // made and `error` says why.
    static QList<AIDataChatCategory *> findOrCreate(ManagedObjectContext *context, const QString &names,
                                                    StoreError *error = nullptr);
    static QList<AIDataChatCategory *> createCategories(const QStringList &names,
                                                        ManagedObjectContext *context);
};
