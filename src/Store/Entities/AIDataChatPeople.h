#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Values/AvatarObj.h"

#include "Store/Values/GenderObj.h"
#include "Store/Values/PeopleObj.h"
#include "Store/Values/SourceObj.h"
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

class AIDataChatCategory;
class AIDataChatGroup;
class AIDataChatMessage;
class AIDataChatModel;

// AIDataChatPeople's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatPeople_ATTRIBUTES(A)                                                                       \
    A(QString, prompt, Prompt)                                                                               \
    A(QString, signature, Signature)                                                                         \
    A(QString, career, Career)                                                                               \
    A(QString, firstCommand, FirstCommand)                                                                   \
    A(QString, greeting, Greeting)                                                                           \
    A(QString, botId, BotId)                                                                                 \
    A(QString, localId, LocalId)                                                                             \
    A(QString, abstract, Abstract)                                                                           \
    A(QString, language, Language)                                                                           \
    A(QString, chatModel, ChatModel)                                                                         \
    A(bool, like, Like)                                                                                      \
    A(qint64, creatorNum, CreatorNum)                                                                        \
    A(std::optional<GenderObj>, gender, Gender)                                                              \
    A(std::optional<AvatarObj>, avatar, Avatar)                                                              \
    A(std::optional<PeopleObj>, peopleType, PeopleType)                                                      \
    A(std::optional<SourceObj>, source, Source)

// A bot persona.
class AIDataChatPeople : public AIDataContact
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatPeople"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIDataChatPeople_ATTRIBUTES)

    AIDataChatModel *serviceModel() const;
    void setServiceModel(const AIDataChatModel *value);
    QList<AIDataChatMessage *> messages() const;
    void addMessagesObject(AIDataChatMessage *value);
    void removeMessagesObject(AIDataChatMessage *value);
    QList<AIDataChatCategory *> category() const;
    void addCategoryObject(AIDataChatCategory *value);
    void removeCategoryObject(AIDataChatCategory *value);
    QList<AIDataChatGroup *> inGroups() const;
    void addInGroupsObject(AIDataChatGroup *value);
    void removeInGroupsObject(AIDataChatGroup *value);

    static inline const QString defaultRobotLocalId = QStringLiteral("1000");
    static inline const QString gpt35ModelName = QStringLiteral("gpt-3.5");
    static inline const QString gpt4ModelName = QStringLiteral("gpt-4");
    static inline const QString claudeInstantModelName = QStringLiteral("claude-instant");
    static inline const QString claude2ModelName = QStringLiteral("claude2");
    static inline const QString bardModelName = QStringLiteral("bard");
    // Older display names that stored bots may still hold as chatModel.
    static inline const QString legacyGpt3Name = QStringLiteral("GPT-3.5");
    static inline const QString legacyGpt4Name = QStringLiteral("GPT-4.0");
    // The model of the built-in bot whose localId is `localId` ("1001" ... "1005"); none for other bots.
    static std::optional<QString> builtInModel(const QString &localId);

    AIDataChatPeople *defaultRobot() const override { return const_cast<AIDataChatPeople *>(this); }
    // The model name sent for this bot: "gpt-3.5" when none is stored; older display names mapped.
    QString modelName() const;
    // The service's id of a built-in bot: a positive numeric localId, else an id in 1..9999; none otherwise.
    std::optional<QString> systemRobotId() const;
    qint64 systemRobotNumber() const;
    // MD5 of name, signature, prompt and the avatar's text form: tells whether the content changed.
    QString contentDigest() const;

    // A new unsaved bot from one record of the default contacts resource, read leniently. Never fails.
    static AIDataChatPeople *createDefaultRobots(ManagedObjectContext *context, const QJsonValue &record);
    // The record of the GPT-3.5 bot used when the resource has none with "ID" 1005.
    static QJsonObject builtInGpt35Record();

    // Queries of the bot synchronisation, on the bots of `user`; none without a user. Keys are checked
    // against the entity's text attributes and every value is bound.
    static std::optional<FetchRequest> fetchRequestSavedExcluding(const AIUser *user,
                                                                  const QStringList &botIds);
    static std::optional<FetchRequest> fetchRequestUnsaved(const AIUser *user);
    static std::optional<FetchRequest>
    fetchRequestUnsyncedMatching(const AIUser *user, const QStringList &keys, const QStringList &values);
    static std::optional<FetchRequest> fetchRequestMatching(const AIUser *user, const QStringList &keys,
                                                            const QStringList &values);
};
