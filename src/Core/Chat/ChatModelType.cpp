/*
 * Maps a model id to its family by exact comparison with case respected, so "Claude2" or an id
 * with a suffix counts as gpt3.
 */
#include "Core/Chat/ChatModelType.h"

ChatModelType chatModelType(const QString &modelId)
{
    if (modelId == QLatin1String("gpt-4") || modelId == QLatin1String("GPT-4.0"))
        return ChatModelType::gpt4;
    if (modelId == QLatin1String("claude-instant"))
        return ChatModelType::claude;
    if (modelId == QLatin1String("claude2"))
        return ChatModelType::claude2;
    if (modelId == QLatin1String("bard"))
        return ChatModelType::bard;
    return ChatModelType::gpt3;
}
