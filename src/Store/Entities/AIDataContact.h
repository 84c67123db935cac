#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"
#include <QSizeF>

#include <optional>

class AIDataChatPeople;
class AIDataChatSession;
class ManagedObjectContext;
class AIPrompt;
class AIUser;

// AIDataContact's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataContact_ATTRIBUTES(A)                                                                          \
    A(QString, id, Id)                                                                                       \
    A(QString, name, Name)                                                                                   \
    A(QString, latinIndexedName, LatinIndexedName)                                                           \
    A(QString, chatSessionId, ChatSessionId)                                                                 \
    A(QString, recentChatText, RecentChatText)                                                               \
    A(double, recentChatTime, RecentChatTime)                                                                \
    A(QString, recentChatQuoteText, RecentChatQuoteText)                                                     \
    A(QByteArray, recentChatImageData, RecentChatImageData)                                                  \
    A(bool, recentChatImageUploading, RecentChatImageUploading)                                              \
    A(QString, recentChatImageId, RecentChatImageId)                                                         \
    A(QString, recentChatImageUrl, RecentChatImageUrl)                                                       \
    A(QString, autoLanguage, AutoLanguage)                                                                   \
    A(bool, top, Top)                                                                                        \
    A(bool, add, Add)                                                                                        \
    A(bool, saved, Saved)                                                                                    \
    A(bool, removed, Removed)                                                                                \
    A(bool, canbeDeleted, CanbeDeleted)                                                                      \
    A(double, creationTime, CreationTime)                                                                    \
    A(double, modifyTime, ModifyTime)

// A chat partner: a bot (AIDataChatPeople) or a group chat (AIDataChatGroup). Deleted softly (removed).
class AIDataContact : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataContact"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIDataContact_ATTRIBUTES)

    AIUser *user() const;
    void setUser(const AIUser *value);
    AIPrompt *aiprompt() const;
    void setAiprompt(const AIPrompt *value);
    QList<AIDataChatSession *> sessions() const;
    // Whether there is more than one conversation with this partner, asked of the store without loading
    // them.
    bool hasSeveralSessions() const;
    void addSessionsObject(AIDataChatSession *value);
    void removeSessionsObject(AIDataChatSession *value);

    enum class ContactType { robot = 0, people = 1, group = 2 };
    static std::optional<ContactType> contactType(qint64 raw);

    // group for a group chat, robot for anything else (never people).
    ContactType contactType() const;
    // The bot that answers in this contact's chats; none for the base entity.
    virtual AIDataChatPeople *defaultRobot() const { return nullptr; }

    // A new unsaved session of `contact`, made its current one.
    static AIDataChatSession *createSession(ManagedObjectContext *context, AIDataContact *contact);

    // Turns an older store's single default bot into the default group chat with a new GPT-3.5 bot, moves its
    // conversations there, marks it removed and saves. Runs on `context`'s thread.
    static void convertLegacyBotToGroup(ManagedObjectContext *context, const ObjectId &legacyBot);

    // Not stored: the quoted image's pixel size. (The attached image's upload is kept by ContactAttachments.)
    std::optional<QSizeF> quoteImageOriginSize;
};
