#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <functional>
#include <optional>

class AIUser;

// A user's choice of chat route.
class AIApiConfig : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIApiConfig"); }
    static EntityDescription description();

    QString serviceMethod() const { return text(QStringLiteral("serviceMethod")); }
    void setServiceMethod(const QString &value) { setValue(QStringLiteral("serviceMethod"), value); }
    bool useCustomAddress() const { return flag(QStringLiteral("useCustomAddress")); }
    void setUseCustomAddress(bool value) { setValue(QStringLiteral("useCustomAddress"), value); }
    QString customChatAddress() const { return text(QStringLiteral("customChatAddress")); }
    void setCustomChatAddress(const QString &value) { setValue(QStringLiteral("customChatAddress"), value); }
    QByteArray webUseModelData() const { return bytes(QStringLiteral("webUseModelData")); }
    void setWebUseModelData(const QByteArray &value) { setValue(QStringLiteral("webUseModelData"), value); }

    AIUser *user() const;
    void setUser(const AIUser *value);

    // The user's own key goes to the keyring under a per-user name, never into the table; `done` learns
    // later whether it was kept.
    void storeChatGPTApiKey(const QString &key, std::function<void(bool kept)> done = {});
    QString chatGPTApiKeySecretName() const;
};
