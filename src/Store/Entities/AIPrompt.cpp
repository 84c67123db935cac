/*
 * Converts prompt scenes to and from their stored text, describes the prompt entity to the store
 * and answers questions about a prompt from its key, id and names.
 */
#include "Store/Entities/AIPrompt.h"

#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIUser.h"

namespace {
const QString kChat = QStringLiteral("<<chat>>");
const QString kAsk = QStringLiteral("<<ask>>");
const QString kRead = QStringLiteral("<<read>>");
const QString kWrite = QStringLiteral("<<write>>");
} // namespace

QString AIPrompt::rawValue(PromptUseScene scene)
{
    // Without a default case the compiler can warn about a scene that has no text here. The empty
    // string below is reached only by a value outside the enum.
    switch (scene) {
    case PromptUseScene::chat:
        return kChat;
    case PromptUseScene::ask:
        return kAsk;
    case PromptUseScene::reading:
        return kRead;
    case PromptUseScene::writing:
        return kWrite;
    }
    return {};
}

std::optional<AIPrompt::PromptUseScene> AIPrompt::promptUseScene(const QString &rawValue)
{
    // Searches through rawValue(), so the texts are kept in one place, but a new scene must be
    // added to this list too. The whole text must match: "<<read>>" gives reading, "read" gives
    // none.
    for (PromptUseScene scene :
         {PromptUseScene::chat, PromptUseScene::ask, PromptUseScene::reading, PromptUseScene::writing}) {
        if (rawValue == AIPrompt::rawValue(scene))
            return scene;
    }
    return std::nullopt;
}

EntityDescription AIPrompt::description()
{
    return {entityName(),
            QString(),
            attributeTable(),
            {{QStringLiteral("user"), QStringLiteral("AIUser")}},
            {},
            {},
            [] { return new AIPrompt; }};
}

AIUser *AIPrompt::user() const
{
    return relatedAs<AIUser>(QStringLiteral("user"));
}

void AIPrompt::setUser(const AIUser *value)
{
    setRelated(QStringLiteral("user"), value);
}

QString AIPrompt::localizedName() const
{
    return Store::localized(displayName().isEmpty() ? name() : displayName());
}

bool AIPrompt::isPreset() const
{
    // The empty check is needed because an empty key does not begin with "custom" either and would
    // pass as a preset.
    const QString k = key();
    return !k.isEmpty() && !k.startsWith(QLatin1String("custom"));
}

bool AIPrompt::isFormatting() const
{
    return uniqueId() == QLatin1String("-8") || key() == QLatin1String("formatting");
}

std::optional<QString> AIPrompt::keyValue() const
{
    // Reads the stored variant because key() returns a plain QString, which has no separate result
    // for an absent key.
    const QVariant stored = value(QStringLiteral("key"));
    if (stored.isNull() || !stored.isValid())
        return std::nullopt;
    return stored.toString();
}
