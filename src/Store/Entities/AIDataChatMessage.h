/*
 * Declares the record kept for one chat message. Plain values come from the attribute list, which
 * ORBEL_ATTRIBUTES turns into members, while links to other records have hand-written accessors
 * that look them up by relationship name. A message belongs to a session, and an answer points
 * back to its question, so one question can hold several answers.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Values/ChatSourceObj.h"
#include "Store/Values/SupportApiObj.h"

#include <optional>

// Forward declarations are enough because the header uses these types just by pointer; the casts
// that need the full types are in the .cpp file.
class AIDataChatSession;
class AIDataContact;
class AIPrompt;

// AIDataChatMessage's stored attributes (see Store/Engine/AttributeTable.h).
#define AIDataChatMessage_ATTRIBUTES(A)                                                                      \
    A(QString, id, Id)                                                                                       \
    A(QString, messageId, MessageId)                                                                         \
    A(QString, message, Message)                                                                             \
    A(QString, chatStatus, ChatStatus)                                                                       \
    A(double, creationTime, CreationTime)                                                                    \
    A(qint64, messageFormat, MessageFormat)                                                                  \
    A(bool, isError, IsError)                                                                                \
    A(qint64, errorType, ErrorType)                                                                          \
    A(QString, searchKeywords, SearchKeywords)                                                               \
    A(QString, searchSnippets, SearchSnippets)                                                               \
    A(QString, quoteText, QuoteText)                                                                         \
    A(QString, quoteImageUrl, QuoteImageUrl)                                                                 \
    A(QString, quoteImageId, QuoteImageId)                                                                   \
    A(bool, quoteImageOcr, QuoteImageOcr)                                                                    \
    A(QString, promptLanguage, PromptLanguage)                                                               \
    A(QString, chatModel, ChatModel)                                                                         \
    A(std::optional<SupportApiObj>, supportApiType, SupportApiType)                                          \
    A(std::optional<ChatSourceObj>, sourceType, SourceType)

// A question or an answer of a conversation.
class AIDataChatMessage : public ManagedObject
{
public:
    // AIDataChatSession and AIDataChatPeople repeat this name as a string in their own
    // relationship tables, so a change here has to be made there too.
    static QString entityName() { return QStringLiteral("AIDataChatMessage"); }
    static EntityDescription description();

    // A new stored attribute takes one more entry in the list above. Relationships do not belong
    // there, since description() lists them separately.
    ORBEL_ATTRIBUTES(AIDataChatMessage_ATTRIBUTES)

    AIDataChatSession *session() const;
    // The inverse is the session's messages relationship, declared Cascade there: a message goes
    // when its session is deleted.
    void setSession(const AIDataChatSession *value);
    AIDataContact *relatedRecipient() const;
    void setRelatedRecipient(const AIDataContact *value);
    AIDataChatMessage *askMessage() const;
    // Called on the answer, with the question as the value.
    void setAskMessage(const AIDataChatMessage *value);
    AIPrompt *prompt() const;
    void setPrompt(const AIPrompt *value);
    // The spelling is part of the relationship name, so it can change only together with the
    // strings in description() and in the accessors.
    QList<AIDataChatMessage *> anwsers() const;
    void addAnwsersObject(AIDataChatMessage *value);
    void removeAnwsersObject(AIDataChatMessage *value);

    // The messages of `session` in the order they were made.
    static FetchRequest fetchRequestForSession(const AIDataChatSession *session);
};
