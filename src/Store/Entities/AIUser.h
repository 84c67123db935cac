#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Values/AvatarObj.h"
#include "Store/Values/GenderObj.h"

#include <optional>

class AIApiConfig;
class AIDataChatGroup;
class AIDataChatPeople;
class ManagedObjectContext;
class AIDataContact;
class AIPDFModule;
class AIPrompt;

// A user: the device's default user, or an account's user after a sign-in. Every record hangs from one.
class AIUser : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIUser"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    QString email() const { return text(QStringLiteral("email")); }
    void setEmail(const QString &value) { setValue(QStringLiteral("email"), value); }
    QString phone() const { return text(QStringLiteral("phone")); }
    void setPhone(const QString &value) { setValue(QStringLiteral("phone"), value); }
    QString registerType() const { return text(QStringLiteral("registerType")); }
    void setRegisterType(const QString &value) { setValue(QStringLiteral("registerType"), value); }
    QString career() const { return text(QStringLiteral("career")); }
    void setCareer(const QString &value) { setValue(QStringLiteral("career"), value); }
    QString signature() const { return text(QStringLiteral("signature")); }
    void setSignature(const QString &value) { setValue(QStringLiteral("signature"), value); }
    std::optional<AvatarObj> avatar() const { return AvatarObj::fromStored(text(QStringLiteral("avatar"))); }
    void setAvatar(const std::optional<AvatarObj> &value)
    {
        setValue(QStringLiteral("avatar"), value ? QVariant(value->toStored()) : QVariant());
    }
    std::optional<GenderObj> gender() const { return GenderObj::fromStored(text(QStringLiteral("gender"))); }
    void setGender(const std::optional<GenderObj> &value)
    {
        setValue(QStringLiteral("gender"), value ? QVariant(value->toStored()) : QVariant());
    }
    bool isDefault() const { return flag(QStringLiteral("default")); }
    void setDefault(bool value) { setValue(QStringLiteral("default"), value); }
    double creationTime() const { return number(QStringLiteral("creationTime")); }
    void setCreationTime(double value) { setValue(QStringLiteral("creationTime"), value); }
    double updateTime() const { return number(QStringLiteral("updateTime")); }
    void setUpdateTime(double value) { setValue(QStringLiteral("updateTime"), value); }

    QList<AIDataContact *> contacts() const;
    void addContactsObject(AIDataContact *value);
    void removeContactsObject(AIDataContact *value);
    QList<AIPrompt *> prompts() const;
    void addPromptsObject(AIPrompt *value);
    void removePromptsObject(AIPrompt *value);
    QList<AIPDFModule *> pdfmodules() const;
    void addPdfmodulesObject(AIPDFModule *value);
    void removePdfmodulesObject(AIPDFModule *value);
    QList<AIApiConfig *> apiConfigs() const;
    void addApiConfigsObject(AIApiConfig *value);
    void removeApiConfigsObject(AIApiConfig *value);

    enum class LoginType { device, oauth2, phone };
    // Exact text match; any other text (other letter case included) is none.
    static std::optional<LoginType> loginType(const QString &text);
    static QString rawValue(LoginType type);

    // The user's bots and group chats, each in no particular order.
    QList<AIDataChatPeople *> chatPeople() const;
    QList<AIDataChatGroup *> chatGroups() const;
    AIApiConfig *apiConfig() const;

    // A new, unsaved default user made from the default contacts resource (a bare user when it is missing).
    static AIUser *createDefaultUser(ManagedObjectContext *context);
};
