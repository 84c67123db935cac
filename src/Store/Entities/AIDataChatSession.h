#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIDataChatMessage;
class AIDataChatPeople;
class AIDataContact;

// A conversation with a chat partner.
class AIDataChatSession : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatSession"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    bool nameEdited() const { return flag(QStringLiteral("nameEdited")); }
    void setNameEdited(bool value) { setValue(QStringLiteral("nameEdited"), value); }
    QString chatStatus() const { return text(QStringLiteral("chatStatus")); }
    void setChatStatus(const QString &value) { setValue(QStringLiteral("chatStatus"), value); }
    QString myAipCid() const { return text(QStringLiteral("myAipCid")); }
    void setMyAipCid(const QString &value) { setValue(QStringLiteral("myAipCid"), value); }
    QString inputDraft() const { return text(QStringLiteral("inputDraft")); }
    void setInputDraft(const QString &value) { setValue(QStringLiteral("inputDraft"), value); }
    QString recentMsgIds() const { return text(QStringLiteral("recentMsgIds")); }
    void setRecentMsgIds(const QString &value) { setValue(QStringLiteral("recentMsgIds"), value); }
    QString customAipCid() const { return text(QStringLiteral("customAipCid")); }
    void setCustomAipCid(const QString &value) { setValue(QStringLiteral("customAipCid"), value); }
    QString webCid() const { return text(QStringLiteral("webCid")); }
    void setWebCid(const QString &value) { setValue(QStringLiteral("webCid"), value); }
    double creationTime() const { return number(QStringLiteral("creationTime")); }
    void setCreationTime(double value) { setValue(QStringLiteral("creationTime"), value); }
    double modifyTime() const { return number(QStringLiteral("modifyTime")); }
    void setModifyTime(double value) { setValue(QStringLiteral("modifyTime"), value); }

    AIDataContact *chatRecipient() const;
    void setChatRecipient(const AIDataContact *value);
    QList<AIDataChatMessage *> messages() const;
    void addMessagesObject(AIDataChatMessage *value);
    void removeMessagesObject(AIDataChatMessage *value);

    // The bot that answers in this session: its chat partner's default bot.
    AIDataChatPeople *defaultRobot() const;
    // Deletes the session (and its messages) in its context, keeps its partner with a current session, saves
    // and logs "Chat_history_delete". Main thread, view context.
    void deleteSession();
    // deleteSession(), queued on the session's context.
    void remove();
};
