#pragma once

#include "Store/Engine/AttributeTable.h"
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

// AIUser's stored attributes (see Store/Engine/AttributeTable.h).
#define AIUser_ATTRIBUTES(A)                                                                                 \
    A(QString, id, Id)                                                                                       \
    A(QString, name, Name)                                                                                   \
    A(QString, email, Email)                                                                                 \
    A(QString, phone, Phone)                                                                                 \
    A(QString, registerType, RegisterType)                                                                   \
    A(QString, career, Career)                                                                               \
    A(QString, signature, Signature)                                                                         \
    A(std::optional<AvatarObj>, avatar, Avatar)                                                              \
    A(std::optional<GenderObj>, gender, Gender)                                                              \
    A(bool, isDefault, Default, "default")                                                                   \
    A(double, creationTime, CreationTime)                                                                    \
    A(double, updateTime, UpdateTime)

// A user: the device's default user, or an account's user after a sign-in. Every record hangs from one.
class AIUser : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIUser"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIUser_ATTRIBUTES)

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
    // An account user signed in by phone or by a web account ("phone", "oauth2"); "device", none or any
    // other text is a guest.
    static bool isAccountType(const std::optional<QString> &registerType);

    // The user's bots and group chats, each in no particular order.
    QList<AIDataChatPeople *> chatPeople() const;
    QList<AIDataChatGroup *> chatGroups() const;
    AIApiConfig *apiConfig() const;

    // A new, unsaved default user made from the default contacts resource (a bare user when it is missing).
    static AIUser *createDefaultUser(ManagedObjectContext *context);
};
