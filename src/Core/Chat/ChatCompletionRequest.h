#pragma once

#include "Service/Stream/CompletionTextRequestModal.h"
#include "Core/Prompts/PromptTemplate.h"

#include <QStringList>

#include <optional>

class SettingsStore;
struct ChatSend;

// What one answer request asks of the service, worked out from a send: the completion request and the
// list of models whose answers it expects.
class ChatCompletionRequest
{
public:
    using Prompt = PromptTemplate::Template;

    // The text of a send as it goes out, before the prompt: the typed text, then a quoted text after a
    // colon.
    static QString sentText(const ChatSend &send);
    // The text sent: model names written the way the service knows them, then the prompt's template.
    static QString textToSend(const QString &text, const std::optional<Prompt> &prompt,
                              const std::optional<QString> &translateLang, const SettingsStore &defaults);
    // The completion request of a send whose store objects are loaded; the session's bot prompt and
    // conversation id are read now.
    static AINetwork::CompletionText::RequestModal request(const ChatSend &send,
                                                           const SettingsStore &defaults);
    // [model] when set, else the chat models, else ["gpt-3.5"].
    static QStringList models(const AINetwork::CompletionText::RequestModal &request);
};
