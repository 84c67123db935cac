#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"
#include <QSizeF>

#include <optional>

class AIDataChatPeople;
class AIDataChatSession;
class ManagedObjectContext;
class AIPrompt;
class AIUser;

// A chat partner: a bot (AIDataChatPeople) or a group chat (AIDataChatGroup). Deleted softly (removed).
class AIDataContact : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataContact"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    QString latinIndexedName() const { return text(QStringLiteral("latinIndexedName")); }
    void setLatinIndexedName(const QString &value) { setValue(QStringLiteral("latinIndexedName"), value); }
    QString chatSessionId() const { return text(QStringLiteral("chatSessionId")); }
    void setChatSessionId(const QString &value) { setValue(QStringLiteral("chatSessionId"), value); }
    QString recentChatText() const { return text(QStringLiteral("recentChatText")); }
    void setRecentChatText(const QString &value) { setValue(QStringLiteral("recentChatText"), value); }
    double recentChatTime() const { return number(QStringLiteral("recentChatTime")); }
    void setRecentChatTime(double value) { setValue(QStringLiteral("recentChatTime"), value); }
    QString recentChatQuoteText() const { return text(QStringLiteral("recentChatQuoteText")); }
    void setRecentChatQuoteText(const QString &value)
    {
        setValue(QStringLiteral("recentChatQuoteText"), value);
    }
    QByteArray recentChatImageData() const { return bytes(QStringLiteral("recentChatImageData")); }
    void setRecentChatImageData(const QByteArray &value)
    {
        setValue(QStringLiteral("recentChatImageData"), value);
    }
    bool recentChatImageUploading() const { return flag(QStringLiteral("recentChatImageUploading")); }
    void setRecentChatImageUploading(bool value)
    {
        setValue(QStringLiteral("recentChatImageUploading"), value);
    }
    QString recentChatImageId() const { return text(QStringLiteral("recentChatImageId")); }
    void setRecentChatImageId(const QString &value) { setValue(QStringLiteral("recentChatImageId"), value); }
    QString recentChatImageUrl() const { return text(QStringLiteral("recentChatImageUrl")); }
    void setRecentChatImageUrl(const QString &value)
    {
        setValue(QStringLiteral("recentChatImageUrl"), value);
    }
    QString autoLanguage() const { return text(QStringLiteral("autoLanguage")); }
    void setAutoLanguage(const QString &value) { setValue(QStringLiteral("autoLanguage"), value); }
    bool top() const { return flag(QStringLiteral("top")); }
    void setTop(bool value) { setValue(QStringLiteral("top"), value); }
    bool add() const { return flag(QStringLiteral("add")); }
    void setAdd(bool value) { setValue(QStringLiteral("add"), value); }
    bool saved() const { return flag(QStringLiteral("saved")); }
    void setSaved(bool value) { setValue(QStringLiteral("saved"), value); }
    bool removed() const { return flag(QStringLiteral("removed")); }
    void setRemoved(bool value) { setValue(QStringLiteral("removed"), value); }
    bool canbeDeleted() const { return flag(QStringLiteral("canbeDeleted")); }
    void setCanbeDeleted(bool value) { setValue(QStringLiteral("canbeDeleted"), value); }
    double creationTime() const { return number(QStringLiteral("creationTime")); }
    void setCreationTime(double value) { setValue(QStringLiteral("creationTime"), value); }
    double modifyTime() const { return number(QStringLiteral("modifyTime")); }
    void setModifyTime(double value) { setValue(QStringLiteral("modifyTime"), value); }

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
