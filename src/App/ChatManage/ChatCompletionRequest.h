#pragma once

#include "App/Network/Stream/CompletionTextRequestModal.h"
#include "App/Prompts/PromptTemplate.h"

#include <QStringList>

#include <optional>

class SettingsStore;

// What one answer request asks of the service, worked out from a send: the completion request and the
// list of models whose answers it expects.
class ChatCompletionRequest
{
public:
    using Prompt = PromptTemplate::Template;

    struct Input
    {
        QString text;
        std::optional<Prompt> prompt;
        std::optional<QString> translateLang;
        // Model ids of the recipients, in recipient order.
        QStringList recipientModels;
        std::optional<bool> isAtRobot;
        std::optional<QString> system;
        std::optional<QString> cid;
        std::optional<bool> search;
        std::optional<bool> filterSearchHistory;
        std::optional<QString> reAnswerMessageId;
        std::optional<bool> autoSearch;
        std::optional<QString> imageId;
        std::optional<bool> forceOcr;
    };

    // The text sent: model names written the way the service knows them, then the prompt's template.
    static QString textToSend(const Input &input, const SettingsStore &defaults);
    static AINetwork::CompletionText::RequestModal request(const Input &input, const SettingsStore &defaults);
    // [model] when set, else the chat models, else ["gpt-3.5"].
    static QStringList models(const AINetwork::CompletionText::RequestModal &request);
};
