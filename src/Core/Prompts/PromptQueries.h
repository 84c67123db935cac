#pragma once

#include "Store/Engine/FetchRequest.h"
#include "Store/Entities/AIPrompt.h"

#include <QList>
#include <QStringList>

class AIUser;

// How the prompt lists select and order a user's prompts. Every value is bound; the uniqueId lists (which
// come from the service) get one placeholder per element.
class PromptQueries
{
public:
    using Scene = AIPrompt::PromptUseScene;

    // The raw values of `scenes` in their order, joined by ",".
    static QString inUseValue(const QList<Scene> &scenes);
    // `inUse` holds "<<chat>>" or "<<ask>>" (exact case); false when absent.
    static bool isChatOrAskPrompt(const AIPrompt &prompt);

    // The user's prompts whose `inUse` holds any of the scenes, ignoring case. No scene selects nothing.
    static Predicate scenePredicate(const AIUser *user, const QList<Scene> &scenes);
    // The same, of the prompts pinned to the text toolbar.
    static Predicate pinnedScenePredicate(const AIUser *user, const QList<Scene> &scenes);
    static Predicate uniqueIdInPredicate(const AIUser *user, const QStringList &uniqueIds);
    static Predicate uniqueIdNotInPredicate(const AIUser *user, const QStringList &uniqueIds);

    // Sorted by `sortNumber` ascending: the chat input, the pickers and the settings grid.
    static FetchRequest sceneFetchRequest(const AIUser *user, const QList<Scene> &scenes);
    // The text toolbar's list: pinned, by `sortNumber`.
    static FetchRequest pinnedSceneFetchRequest(const AIUser *user, const QList<Scene> &scenes);
    // The quick-ask panel's list: by `barSortIndex`.
    static FetchRequest quickAskFetchRequest(const AIUser *user, const QList<Scene> &scenes);
    static FetchRequest fetchRequestIncluding(const AIUser *user, const QStringList &uniqueIds);
    static FetchRequest fetchRequestExcluding(const AIUser *user, const QStringList &uniqueIds);

    // The scenes that every list of the program asks for.
    static QList<Scene> chatAndAsk() { return {Scene::chat, Scene::ask}; }

    static QString sortNumberKey() { return QStringLiteral("sortNumber"); }
    static QString barSortIndexKey() { return QStringLiteral("barSortIndex"); }
};
