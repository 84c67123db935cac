#pragma once

#include <QList>
#include <QString>

#include <optional>

class AIPrompt;
class PersistenceController;

// Finding one prompt: in a list, by a dragged object URI, or by uniqueId among the current user's prompts.
// The store lookups use the view context (main thread).
class PromptLookup
{
public:
    // The first prompt whose key, or else whose uniqueId, equals `text`.
    static AIPrompt *findPrompt(const QList<AIPrompt *> &prompts, const QString &text);
    // The prompt that a drag payload names: the text must be an object URI of this store naming an
    // AIPrompt of the current user; anything else gives none.
    static AIPrompt *promptForObjectURI(PersistenceController &store, const QString &text);
    // The current user's prompt with that uniqueId; none without an id (no query runs) or without a user.
    static AIPrompt *fetchByUniqueId(PersistenceController &store, const std::optional<QString> &uniqueId);
};
