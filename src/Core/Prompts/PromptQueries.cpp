/*
 * Builds the predicates and fetch requests for prompt lists without running them. The scene and
 * uniqueId predicates start with the owning user, and sorted() turns them into requests. Scenes
 * are stored as text in one field, so they are matched as substrings joined by "or".
 */
#include "Core/Prompts/PromptQueries.h"

#include "Store/Entities/AIUser.h"

namespace {
const QString kUser = QStringLiteral("user");
const QString kInUse = QStringLiteral("inUse");
const QString kUniqueId = QStringLiteral("uniqueId");

// For chat and ask this gives "contains <<chat>> or contains <<ask>>". The first scene seeds the
// chain, so an empty list has to leave early.
Predicate anyScene(const QList<AIPrompt::PromptUseScene> &scenes)
{
    if (scenes.isEmpty())
        return Predicate::none();
    Predicate result = Predicate::containsIgnoringCase(kInUse, AIPrompt::rawValue(scenes.first()));
    for (qsizetype i = 1; i < scenes.size(); ++i)
        result = result || Predicate::containsIgnoringCase(kInUse, AIPrompt::rawValue(scenes.at(i)));
    return result;
}

FetchRequest sorted(const Predicate &predicate, const QString &key)
{
    return {AIPrompt::entityName(), predicate, {{key, true}}, 0};
}
} // namespace

// Chat and ask give "<<chat>>,<<ask>>", the form that the substring tests in this class search.
QString PromptQueries::inUseValue(const QList<Scene> &scenes)
{
    QStringList values;
    for (Scene scene : scenes)
        values.append(AIPrompt::rawValue(scene));
    return values.join(QLatin1Char(','));
}

// Case counts here but not in scenePredicate(), so a row holding "<<CHAT>>" is fetched by the
// lists and still gives false here.
bool PromptQueries::isChatOrAskPrompt(const AIPrompt &prompt)
{
    const QString inUse = prompt.inUse();
    return inUse.contains(AIPrompt::rawValue(Scene::chat)) || inUse.contains(AIPrompt::rawValue(Scene::ask));
}

Predicate PromptQueries::scenePredicate(const AIUser *user, const QList<Scene> &scenes)
{
    return Predicate::eq(kUser, user) && anyScene(scenes);
}

Predicate PromptQueries::pinnedScenePredicate(const AIUser *user, const QList<Scene> &scenes)
{
    return Predicate::eq(kUser, user) && Predicate::eq(QStringLiteral("barPin"), true) && anyScene(scenes);
}

Predicate PromptQueries::uniqueIdInPredicate(const AIUser *user, const QStringList &uniqueIds)
{
    return Predicate::eq(kUser, user) && Predicate::in(kUniqueId, uniqueIds);
}

Predicate PromptQueries::uniqueIdNotInPredicate(const AIUser *user, const QStringList &uniqueIds)
{
    return Predicate::eq(kUser, user) && Predicate::notIn(kUniqueId, uniqueIds);
}

FetchRequest PromptQueries::sceneFetchRequest(const AIUser *user, const QList<Scene> &scenes)
{
    return sorted(scenePredicate(user, scenes), sortNumberKey());
}

FetchRequest PromptQueries::pinnedSceneFetchRequest(const AIUser *user, const QList<Scene> &scenes)
{
    return sorted(pinnedScenePredicate(user, scenes), sortNumberKey());
}

// Selects the same rows as sceneFetchRequest(); only the order differs, so a change of sortNumber
// alone does not move a prompt in this list.
FetchRequest PromptQueries::quickAskFetchRequest(const AIUser *user, const QList<Scene> &scenes)
{
    return sorted(scenePredicate(user, scenes), barSortIndexKey());
}

FetchRequest PromptQueries::fetchRequestIncluding(const AIUser *user, const QStringList &uniqueIds)
{
    return sorted(uniqueIdInPredicate(user, uniqueIds), sortNumberKey());
}

FetchRequest PromptQueries::fetchRequestExcluding(const AIUser *user, const QStringList &uniqueIds)
{
    return sorted(uniqueIdNotInPredicate(user, uniqueIds), sortNumberKey());
}
