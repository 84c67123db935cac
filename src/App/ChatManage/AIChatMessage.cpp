/*
 * Builds one chat message value, filling in an id when the caller has none.
 */
#include "App/ChatManage/AIChatMessage.h"

#include <QUuid>

// A given uuid is kept exactly as passed; only a generated one is uppercased and stripped of
// braces.
AIChatMessage::AIChatMessage(QString text, SourceType sourceType, std::optional<QString> uuid,
                             std::optional<QString> sessionId, std::optional<QString> messageId,
                             std::optional<QString> chatId, bool done,
                             std::optional<AINetwork::StreamError> error)
    : text(std::move(text))
    , sessionId(std::move(sessionId))
    , messageId(std::move(messageId))
    , chatId(std::move(chatId))
    , error(std::move(error))
    , m_sourceType(sourceType)
    , m_uuid(uuid.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()))
    , m_done(done)
{}
