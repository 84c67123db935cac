/*
 * Keeps the categories that bots are grouped under and turns a comma-separated text into category
 * records. findOrCreate() splits the text, fetches the categories that exist already and leaves
 * the remaining names to createCategories(). Membership is a many-to-many relation, reached from
 * this side as "people".
 */
#include "Store/Entities/AIDataChatCategory.h"

#include "Store/Entities/AIDataChatPeople.h"

EntityDescription AIDataChatCategory::description()
{
    return {entityName(),
            QString(),
            attributeTable(),
            {},
            {},
            {{QStringLiteral("people"), QStringLiteral("AIDataChatPeople"),
              QStringLiteral("AIDataChatCategoryPeople"), QStringLiteral("category"),
              QStringLiteral("chatPeople"), QStringLiteral("category")}},
            [] { return new AIDataChatCategory; }};
}

QList<AIDataChatPeople *> AIDataChatCategory::people() const
{
    return relatedSetAs<AIDataChatPeople>(QStringLiteral("people"));
}

void AIDataChatCategory::addPeopleObject(AIDataChatPeople *value)
{
    addRelated(QStringLiteral("people"), value);
}

void AIDataChatCategory::removePeopleObject(AIDataChatPeople *value)
{
    removeRelated(QStringLiteral("people"), value);
}

FetchRequest AIDataChatCategory::fetchRequestForNames(const QStringList &names)
{
    return FetchRequest{entityName(), Predicate::in(QStringLiteral("name"), names), {}, 0};
}

QList<AIDataChatCategory *> AIDataChatCategory::findOrCreate(ManagedObjectContext *context,
                                                             const QString &names, StoreError *error)
{
    QStringList wanted;
    // "a,,b" gives "a" and "b", and "," gives no names at all, but an empty text has no comma and
    // so stays one empty name.
    const QStringList pieces = names.contains(QLatin1Char(','))
                                   ? names.split(QLatin1Char(','), Qt::SkipEmptyParts)
                                   : QStringList{names};
    for (const QString &piece : pieces) {
        // Without this check a name given twice would be created twice.
        if (!wanted.contains(piece))
            wanted.append(piece);
    }
    // Just the query gets the sorted copy; `wanted` keeps the order of the text, which is the
    // order new categories are made in.
    QStringList sortedNames = wanted;
    sortedNames.sort();
    StoreError fetchError;
    fetchError.code = 0;
    QList<AIDataChatCategory *> found;
    for (ManagedObject *object : context->execute(fetchRequestForNames(sortedNames), &fetchError))
        found.append(static_cast<AIDataChatCategory *>(object));
    // The code was zero before the fetch, so another value means it failed. Stopping here matters:
    // an empty result taken for "none exist" would create duplicates.
    if (fetchError.code != 0) {
        if (error)
            *error = fetchError;
        return {};
    }
    // With "b,a,b" and "a" already stored, `wanted` goes from b, a to just b, and the result is
    // the new b followed by the found a.
    for (AIDataChatCategory *category : found)
        wanted.removeAll(category->name());
    return createCategories(wanted, context) + found;
}

QList<AIDataChatCategory *> AIDataChatCategory::createCategories(const QStringList &names,
                                                                 ManagedObjectContext *context)
{
    QList<AIDataChatCategory *> made;
    for (const QString &name : names) {
        auto *category = context->insert<AIDataChatCategory>();
        category->setName(name);
        made.append(category);
    }
    return made;
}
