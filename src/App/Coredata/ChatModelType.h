#pragma once

#include <QString>

#include <optional>

// The model family of a bot, told from its model name.
enum class ChatModelType { gpt3, gpt4, claude, claude2, bard };

namespace ChatModel {
inline const QString gpt35ModelName = QStringLiteral("gpt-3.5");
inline const QString gpt4ModelName = QStringLiteral("gpt-4");
inline const QString claudeInstantModelName = QStringLiteral("claude-instant");
inline const QString claude2ModelName = QStringLiteral("claude2");
inline const QString bardModelName = QStringLiteral("bard");
// Older display names that stored bots may still hold.
inline const QString legacyGpt3 = QStringLiteral("GPT-3.5");
inline const QString legacyGpt4 = QStringLiteral("GPT-4.0");

// Exact, case-sensitive match; any other name is gpt3.
ChatModelType typeForModelName(const QString &name);
QString rawValue(ChatModelType type);
std::optional<ChatModelType> fromRawValue(const QString &text);
} // namespace ChatModel
