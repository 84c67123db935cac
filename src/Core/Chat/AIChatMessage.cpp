/*
 * Builds one chat piece whose identity is settled at construction: a uuid passed in is kept, so a
 * newer state of an answer still equals the older one, and otherwise a new uuid is made.
 */
#include "Core/Chat/AIChatMessage.h"

#include "Store/Engine/StoreFunctions.h"

AIChatMessage::AIChatMessage(QString messageText, SourceType sourceType, std::optional<QString> uuid,
                             std::optional<QString> session, std::optional<QString> message,
                             std::optional<QString> chat, bool done,
                             std::optional<AINetwork::StreamError> failure)
    : text(std::move(messageText))
    , sessionId(std::move(session))
    , messageId(std::move(message))
    , chatId(std::move(chat))
    , error(std::move(failure))
    , m_sourceType(sourceType)
    , m_uuid(uuid ? std::move(*uuid) : Store::newUuid())
    , m_done(done)
{}
