/*
 * Turns chat input into a streamed completion request and tells which models such a request
 * addresses. The prompt comes from the input text, passed through a template when one is chosen.
 * The model fields set while building are what the model lookup later reads back.
 */
#include "App/ChatManage/ChatCompletionRequest.h"

#include "App/ChatManage/ChatPromptLanguage.h"

QString ChatCompletionRequest::textToSend(const Input &input, const SettingsStore &defaults)
{
    QString text = input.text;
    // Matching is case-sensitive and runs before the template is filled, so the template's own
    // wording is not changed here.
    text.replace(QStringLiteral("GPT-3.5 Turbo"), QStringLiteral("GPT-3.5-Turbo"));
    text.replace(QStringLiteral("GPT-4 Turbo"), QStringLiteral("GPT-4-Turbo"));
    if (!input.prompt)
        return text;
    const QString autoName = input.translateLang.value_or(QStringLiteral("English"));
    const PromptTemplate::LanguageProvider language = [autoName] {
        return PromptTemplate::LanguageChoice{autoName, ChatPromptLanguage::settingsKey()};
    };
    return PromptTemplate::fillTemplate(*input.prompt, text, language, defaults);
}

AINetwork::CompletionText::RequestModal ChatCompletionRequest::request(const Input &input,
                                                                       const SettingsStore &defaults)
{
    AINetwork::CompletionText::RequestModal request;
    request.prompt = textToSend(input, defaults);
    request.stream = true;
    request.system = input.system;
    request.cid = input.cid;
    // With the flag set, recipients A and B both go out in chatModels; otherwise only A goes out,
    // in model. Without flag or recipients, neither is set here.
    if (input.isAtRobot.value_or(false))
        request.chatModels = input.recipientModels;
    else if (!input.recipientModels.isEmpty())
        request.model = input.recipientModels.first();
    request.search = input.search;
    request.filter_search_history = input.filterSearchHistory;
    request.re_answer_by_mid = input.reAnswerMessageId;
    request.auto_search = input.autoSearch;
    request.from = QStringLiteral("chat");
    request.promptKey = QStringLiteral("none");
    request.imageId = input.imageId;
    request.forceOcr = input.forceOcr;
    return request;
}

QStringList ChatCompletionRequest::models(const AINetwork::CompletionText::RequestModal &request)
{
    if (request.model)
        return {*request.model};
    if (request.chatModels)
        return *request.chatModels;
    // Reached only when neither field is set; an empty chatModels list is returned empty.
    return {QStringLiteral("gpt-3.5")};
}
