/*
 * Resolves a prompt from a text or id and gives null when nothing fits. The two store lookups also
 * need a current user and accept only that user's prompts, while findPrompt() trusts the list it
 * is given.
 */
#include "Core/Prompts/PromptLookup.h"

#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QUrl>

AIPrompt *PromptLookup::findPrompt(const QList<AIPrompt *> &prompts, const QString &text)
{
    // List order decides, not the kind of match: an earlier prompt that matches by uniqueId wins
    // over a later one that matches by key.
    for (AIPrompt *prompt : prompts) {
        if (prompt && (prompt->key() == text || prompt->uniqueId() == text))
            return prompt;
    }
    return nullptr;
}

AIPrompt *PromptLookup::promptForObjectURI(PersistenceController &store, const QString &text)
{
    const QUrl uri(text, QUrl::StrictMode);
    const std::optional<ObjectId> id = store.store()->objectIdForUri(uri);
    if (!id || id->entity() != AIPrompt::entityName())
        return nullptr;
    AIUser *user = store.currentUser();
    auto *prompt = store.viewContext()->object<AIPrompt>(*id);
    // A well-formed URI can still name another user's prompt, so the owner is compared as well.
    if (!user || !prompt || prompt->user() != user)
        return nullptr;
    return prompt;
}

AIPrompt *PromptLookup::fetchByUniqueId(PersistenceController &store, const std::optional<QString> &uniqueId)
{
    AIUser *user = store.currentUser();
    if (!uniqueId || !user)
        return nullptr;
    const QList<ManagedObject *> found = store.viewContext()->execute(
        {AIPrompt::entityName(),
         Predicate::eq(QStringLiteral("user"), user) && Predicate::eq(QStringLiteral("uniqueId"), *uniqueId),
         {},
         1});
    return found.isEmpty() ? nullptr : static_cast<AIPrompt *>(found.first());
}
