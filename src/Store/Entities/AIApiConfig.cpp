/*
 * Describes the chat route record, ties it to its user and passes the user's key to the
 * environment's secret storage instead of the table.
 */
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/StoreEnvironment.h"

#include "Store/Entities/AIUser.h"

EntityDescription AIApiConfig::description()
{
    return {entityName(),
            QString(),
            attributeTable() + QList<Attribute>{{chatGPTApiKeyColumn, AttributeType::Text}},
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
    const AIUser *owner = user();
    // An owner with id "u1" gives "chatGPTApiKey.u1"; without an owner the name ends at the dot,
    // so set the user before storing a key.
    return QStringLiteral("chatGPTApiKey.") + (owner ? owner->id() : QString());
}

void AIApiConfig::storeChatGPTApiKey(const QString &key, std::function<void(bool kept)> done)
{
    setValue(chatGPTApiKeyColumn, QVariant());
    StoreEnvironment::shared().storeSecret(chatGPTApiKeySecretName(), key, std::move(done));
}
