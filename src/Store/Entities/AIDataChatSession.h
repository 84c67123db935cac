#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIDataChatMessage;
class AIDataChatPeople;
class AIDataContact;

// AIDataChatSession's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatSession_ATTRIBUTES(A)                                                                      \
    A(QString, id, Id)                                                                                       \
    A(QString, name, Name)                                                                                   \
    A(bool, nameEdited, NameEdited)                                                                          \
    A(QString, chatStatus, ChatStatus)                                                                       \
    A(QString, myAipCid, MyAipCid)                                                                           \
    A(QString, inputDraft, InputDraft)                                                                       \
    A(QString, recentMsgIds, RecentMsgIds)                                                                   \
    A(QString, customAipCid, CustomAipCid)                                                                   \
    A(QString, webCid, WebCid)                                                                               \
    A(double, creationTime, CreationTime)                                                                    \
    A(double, modifyTime, ModifyTime)

// A conversation with a chat partner.
class AIDataChatSession : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatSession"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIDataChatSession_ATTRIBUTES)

    AIDataContact *chatRecipient() const;
    void setChatRecipient(const AIDataContact *value);
    QList<AIDataChatMessage *> messages() const;
    // Whether the session holds a message, asked of the store without reading any.
    bool hasMessages() const;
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
