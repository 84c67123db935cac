#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Values/ChatSourceObj.h"
#include "Store/Values/SupportApiObj.h"

#include <optional>

class AIDataChatSession;
class AIDataContact;
class AIPrompt;

// A question or an answer of a conversation.
class AIDataChatMessage : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatMessage"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString messageId() const { return text(QStringLiteral("messageId")); }
    void setMessageId(const QString &value) { setValue(QStringLiteral("messageId"), value); }
    QString message() const { return text(QStringLiteral("message")); }
    void setMessage(const QString &value) { setValue(QStringLiteral("message"), value); }
    QString chatStatus() const { return text(QStringLiteral("chatStatus")); }
    void setChatStatus(const QString &value) { setValue(QStringLiteral("chatStatus"), value); }
    double creationTime() const { return number(QStringLiteral("creationTime")); }
    void setCreationTime(double value) { setValue(QStringLiteral("creationTime"), value); }
    qint64 messageFormat() const { return integer(QStringLiteral("messageFormat")); }
    void setMessageFormat(qint64 value) { setValue(QStringLiteral("messageFormat"), value); }
    bool isError() const { return flag(QStringLiteral("isError")); }
    void setIsError(bool value) { setValue(QStringLiteral("isError"), value); }
    qint64 errorType() const { return integer(QStringLiteral("errorType")); }
    void setErrorType(qint64 value) { setValue(QStringLiteral("errorType"), value); }
    QString searchKeywords() const { return text(QStringLiteral("searchKeywords")); }
    void setSearchKeywords(const QString &value) { setValue(QStringLiteral("searchKeywords"), value); }
    QString searchSnippets() const { return text(QStringLiteral("searchSnippets")); }
    void setSearchSnippets(const QString &value) { setValue(QStringLiteral("searchSnippets"), value); }
    QString quoteText() const { return text(QStringLiteral("quoteText")); }
    void setQuoteText(const QString &value) { setValue(QStringLiteral("quoteText"), value); }
    QString quoteImageUrl() const { return text(QStringLiteral("quoteImageUrl")); }
    void setQuoteImageUrl(const QString &value) { setValue(QStringLiteral("quoteImageUrl"), value); }
    QString quoteImageId() const { return text(QStringLiteral("quoteImageId")); }
    void setQuoteImageId(const QString &value) { setValue(QStringLiteral("quoteImageId"), value); }
    bool quoteImageOcr() const { return flag(QStringLiteral("quoteImageOcr")); }
    void setQuoteImageOcr(bool value) { setValue(QStringLiteral("quoteImageOcr"), value); }
    QString promptLanguage() const { return text(QStringLiteral("promptLanguage")); }
    void setPromptLanguage(const QString &value) { setValue(QStringLiteral("promptLanguage"), value); }
    QString chatModel() const { return text(QStringLiteral("chatModel")); }
    void setChatModel(const QString &value) { setValue(QStringLiteral("chatModel"), value); }
    std::optional<SupportApiObj> supportApiType() const
    {
        return SupportApiObj::fromStored(text(QStringLiteral("supportApiType")));
    }
    void setSupportApiType(const std::optional<SupportApiObj> &value)
    {
        setValue(QStringLiteral("supportApiType"), value ? QVariant(value->toStored()) : QVariant());
    }
    std::optional<ChatSourceObj> sourceType() const
    {
        return ChatSourceObj::fromStored(text(QStringLiteral("sourceType")));
    }
    void setSourceType(const std::optional<ChatSourceObj> &value)
    {
        setValue(QStringLiteral("sourceType"), value ? QVariant(value->toStored()) : QVariant());
    }

    AIDataChatSession *session() const;
    void setSession(const AIDataChatSession *value);
    AIDataContact *relatedRecipient() const;
    void setRelatedRecipient(const AIDataContact *value);
    AIDataChatMessage *askMessage() const;
    void setAskMessage(const AIDataChatMessage *value);
    AIPrompt *prompt() const;
    void setPrompt(const AIPrompt *value);
    QList<AIDataChatMessage *> anwsers() const;
    void addAnwsersObject(AIDataChatMessage *value);
    void removeAnwsersObject(AIDataChatMessage *value);

    // The messages of `session` in the order they were made.
    static FetchRequest fetchRequestForSession(const AIDataChatSession *session);
};
