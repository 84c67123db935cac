/*
 * Maps model names to families, and families to stored text and back. Names and raw texts are
 * separate vocabularies: "gpt-4" is a name, "gpt4" a raw text.
 */
#include "App/Coredata/ChatModelType.h"

namespace ChatModel {
ChatModelType typeForModelName(const QString &name)
{
    if (name == gpt35ModelName || name == legacyGpt3)
        return ChatModelType::gpt3;
    if (name == gpt4ModelName || name == legacyGpt4)
        return ChatModelType::gpt4;
    if (name == claudeInstantModelName)
        return ChatModelType::claude;
    if (name == claude2ModelName)
        return ChatModelType::claude2;
    if (name == bardModelName)
        return ChatModelType::bard;
    // Unknown names share the result of the GPT-3.5 names, so callers cannot tell them apart.
    return ChatModelType::gpt3;
}

QString rawValue(ChatModelType type)
{
    switch (type) {
    case ChatModelType::gpt3:
        return QStringLiteral("gpt3");
    case ChatModelType::gpt4:
        return QStringLiteral("gpt4");
    case ChatModelType::claude:
        return QStringLiteral("claude");
    case ChatModelType::claude2:
        return QStringLiteral("claude2");
    case ChatModelType::bard:
        return QStringLiteral("bard");
    }
    return QString();
}

std::optional<ChatModelType> fromRawValue(const QString &text)
{
    // Searching through rawValue keeps both directions in step, but a new family must be added to
    // this list too, or its text reads back as none.
    for (const ChatModelType type : {ChatModelType::gpt3, ChatModelType::gpt4, ChatModelType::claude,
                                     ChatModelType::claude2, ChatModelType::bard}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}
} // namespace ChatModel
