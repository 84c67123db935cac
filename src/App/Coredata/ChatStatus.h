#pragma once

#include <QString>

#include <optional>

// The stored chat states of sessions and messages (their `chatStatus` text).
enum class ChatStatus { none, sending, sendComplete, waitReceive, receiving, receiveComplete };

namespace ChatStatusText {
QString rawValue(ChatStatus status);
// Any other text is no state.
std::optional<ChatStatus> fromRawValue(const QString &text);
} // namespace ChatStatusText
