#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <functional>
#include <optional>

class AIUser;

// AIApiConfig's stored attributes (see Store/Engine/AttributeTable.h).
#define AIApiConfig_ATTRIBUTES(A)                                                                            \
    A(QString, serviceMethod, ServiceMethod)                                                                 \
    A(bool, useCustomAddress, UseCustomAddress)                                                              \
    A(QString, customChatAddress, CustomChatAddress)                                                         \
    A(QByteArray, webUseModelData, WebUseModelData)

// A user's choice of chat route.
class AIApiConfig : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIApiConfig"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIApiConfig_ATTRIBUTES)

    AIUser *user() const;
    void setUser(const AIUser *value);

    // The user's own key goes to the keyring under a per-user name, never into the table; `done` learns
    // later whether it was kept.
    void storeChatGPTApiKey(const QString &key, std::function<void(bool kept)> done = {});
    QString chatGPTApiKeySecretName() const;

private:
    // A column of the schema that is never written (the key goes to the keyring), so it has no accessors.
    static inline const QString chatGPTApiKeyColumn = QStringLiteral("chatGPTApiKey");
};
