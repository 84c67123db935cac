#pragma once

#include "Service/Stream/StreamError.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One piece of a chat exchange as the stream shows it: the question when a request starts, then one
// entry per answering model. Two messages are the same message exactly when their uuids are equal.
class AIChatMessage
{
public:
    enum class SourceType { me, other };
    using SearchSnippets = QList<QMap<QString, QString>>;

    AIChatMessage(QString text, SourceType sourceType, std::optional<QString> uuid = std::nullopt,
                  std::optional<QString> sessionId = std::nullopt,
                  std::optional<QString> messageId = std::nullopt,
                  std::optional<QString> chatId = std::nullopt, bool done = false,
                  std::optional<AINetwork::StreamError> error = std::nullopt);

    QString text;
    std::optional<QString> sessionId;
    std::optional<QString> messageId;
    // The id the service gave this answer, when it gave one (messageId falls back to the piece's own id).
    std::optional<QString> serviceMessageId;
    std::optional<QString> chatId;
    // Set once the piece has been written into the store.
    bool isUse = false;
    std::optional<AINetwork::StreamError> error;
    std::optional<QString> reqMessageId;
    std::optional<QString> searchKeywords;
    std::optional<QString> chatModel;
    std::optional<SearchSnippets> searchSnippets;

    SourceType sourceType() const { return m_sourceType; }
    QString uuid() const { return m_uuid; }
    bool done() const { return m_done; }

    friend bool operator==(const AIChatMessage &a, const AIChatMessage &b) { return a.m_uuid == b.m_uuid; }

private:
    SourceType m_sourceType;
    QString m_uuid;
    bool m_done;
};

inline size_t qHash(const AIChatMessage &message, size_t seed = 0)
{
    return qHash(message.uuid(), seed);
}
