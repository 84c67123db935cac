#pragma once

#include "Store/Engine/EntityDescription.h"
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

// A bot persona.
class AIDataChatPeople : public AIDataContact
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatPeople"); }
    static EntityDescription description();

    QString prompt() const { return text(QStringLiteral("prompt")); }
    void setPrompt(const QString &value) { setValue(QStringLiteral("prompt"), value); }
    QString signature() const { return text(QStringLiteral("signature")); }
    void setSignature(const QString &value) { setValue(QStringLiteral("signature"), value); }
    QString career() const { return text(QStringLiteral("career")); }
    void setCareer(const QString &value) { setValue(QStringLiteral("career"), value); }
    QString firstCommand() const { return text(QStringLiteral("firstCommand")); }
    void setFirstCommand(const QString &value) { setValue(QStringLiteral("firstCommand"), value); }
    QString greeting() const { return text(QStringLiteral("greeting")); }
    void setGreeting(const QString &value) { setValue(QStringLiteral("greeting"), value); }
    QString botId() const { return text(QStringLiteral("botId")); }
    void setBotId(const QString &value) { setValue(QStringLiteral("botId"), value); }
    QString localId() const { return text(QStringLiteral("localId")); }
    void setLocalId(const QString &value) { setValue(QStringLiteral("localId"), value); }
    QString abstract() const { return text(QStringLiteral("abstract")); }
    void setAbstract(const QString &value) { setValue(QStringLiteral("abstract"), value); }
    QString language() const { return text(QStringLiteral("language")); }
    void setLanguage(const QString &value) { setValue(QStringLiteral("language"), value); }
    QString chatModel() const { return text(QStringLiteral("chatModel")); }
    void setChatModel(const QString &value) { setValue(QStringLiteral("chatModel"), value); }
    bool like() const { return flag(QStringLiteral("like")); }
    void setLike(bool value) { setValue(QStringLiteral("like"), value); }
    qint64 creatorNum() const { return integer(QStringLiteral("creatorNum")); }
    void setCreatorNum(qint64 value) { setValue(QStringLiteral("creatorNum"), value); }
    std::optional<GenderObj> gender() const { return GenderObj::fromStored(text(QStringLiteral("gender"))); }
    void setGender(const std::optional<GenderObj> &value)
    {
        setValue(QStringLiteral("gender"), value ? QVariant(value->toStored()) : QVariant());
    }
    std::optional<AvatarObj> avatar() const { return AvatarObj::fromStored(text(QStringLiteral("avatar"))); }
    void setAvatar(const std::optional<AvatarObj> &value)
    {
        setValue(QStringLiteral("avatar"), value ? QVariant(value->toStored()) : QVariant());
    }
    std::optional<PeopleObj> peopleType() const
    {
        return PeopleObj::fromStored(text(QStringLiteral("peopleType")));
    }
    void setPeopleType(const std::optional<PeopleObj> &value)
    {
        setValue(QStringLiteral("peopleType"), value ? QVariant(value->toStored()) : QVariant());
    }
    std::optional<SourceObj> source() const { return SourceObj::fromStored(text(QStringLiteral("source"))); }
    void setSource(const std::optional<SourceObj> &value)
    {
        setValue(QStringLiteral("source"), value ? QVariant(value->toStored()) : QVariant());
    }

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
