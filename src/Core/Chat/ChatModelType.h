#pragma once

#include <QString>

// The model family of a bot's model id.
enum class ChatModelType { gpt3, gpt4, claude, claude2, bard };

// "gpt-3.5" and the old name "GPT-3.5" give gpt3, "gpt-4" and "GPT-4.0" gpt4, "claude-instant" claude,
// "claude2" claude2, "bard" bard; anything else gpt3.
ChatModelType chatModelType(const QString &modelId);
