/*
 * Describes a user's stored API settings to the store engine and reads and writes them by name.
 * The chat key takes another path: it goes to the environment's secret store under a name made
 * from the owner's id.
 */
#include "App/Coredata/Entities/AIApiConfig.h"
#include "App/Coredata/Entities/StoreEnvironment.h"

#include "App/Coredata/Entities/AIUser.h"

EntityDescription AIApiConfig::description()
{
    return {entityName(),
            QString(),
            {{QStringLiteral("serviceMethod"), AttributeType::Text},
             {QStringLiteral("useCustomAddress"), AttributeType::Bool},
             {QStringLiteral("customChatAddress"), AttributeType::Text},
             {QStringLiteral("chatGPTApiKey"), AttributeType::Text},
             {QStringLiteral("webUseModelData"), AttributeType::Data}},
            {{QStringLiteral("user"), QStringLiteral("AIUser")}},
            {},
            {},
            [] { return new AIApiConfig; }};
}

AIUser *AIApiConfig::user() const
{
    return relatedAs<AIUser>(QStringLiteral("user"));
}

void AIApiConfig::setUser(const AIUser *value)
{
    setRelated(QStringLiteral("user"), value);
}

QString AIApiConfig::chatGPTApiKeySecretName() const
{
    // Without a user the name ends at the dot, so setUser() has to come before a key is stored.
    const AIUser *owner = user();
    return QStringLiteral("chatGPTApiKey.") + (owner ? owner->id() : QString());
}

bool AIApiConfig::storeChatGPTApiKey(const QString &key)
{
    // Empties the record's own attribute first, so no key stays there even when storing the secret
    // fails.
    setValue(QStringLiteral("chatGPTApiKey"), QVariant());
    return StoreEnvironment::shared().storeSecret(chatGPTApiKeySecretName(), key);
}
