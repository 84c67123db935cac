/*
 * Works out a completion request from a send in steps: `sentText` joins the typed and quoted text,
 * `textToSend` adjusts model names and fills in the prompt, and `request` adds bot, conversation
 * and image. `models` then reads the expected models back from the finished request. There is no
 * state, but store objects are read directly, so it must run where they may be used.
 */
#include "Core/Chat/ChatCompletionRequest.h"

#include "Core/Chat/ChatPromptLanguage.h"
#include "Core/Chat/ChatSend.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"

namespace {
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

QString ChatCompletionRequest::sentText(const ChatSend &send)
{
    // Typed "Explain" with the quote "E=mc2" gives "Explain:", a line break and "E=mc2". With
    // nothing typed the quote goes alone, without a leading colon.
    if (!send.quoteText)
        return send.text;
    return send.text.isEmpty() ? *send.quoteText : send.text + QStringLiteral(":\n") + *send.quoteText;
}

QString ChatCompletionRequest::textToSend(const QString &typed, const std::optional<Prompt> &prompt,
                                          const std::optional<QString> &translateLang,
                                          const SettingsStore &defaults)
{
    // The quote is already joined in, so names inside it are rewritten too. The template's own
    // wording is not, since it is filled in afterwards.
    QString text = typed;
    text.replace(QStringLiteral("GPT-3.5 Turbo"), QStringLiteral("GPT-3.5-Turbo"));
    text.replace(QStringLiteral("GPT-4 Turbo"), QStringLiteral("GPT-4-Turbo"));
    if (!prompt)
        return text;
    // English stands in when the send carries no language.
    const QString autoName = translateLang.value_or(QStringLiteral("English"));
    const PromptTemplate::LanguageProvider language = [autoName] {
        return PromptTemplate::LanguageChoice{autoName, ChatPromptLanguage::settingsKey()};
    };
    return PromptTemplate::fillTemplate(*prompt, text, language, defaults);
}

AINetwork::CompletionText::RequestModal ChatCompletionRequest::request(const ChatSend &send,
                                                                       const SettingsStore &defaults)
{
    // A quoted text goes without the image, a quoted image without the prompt.
    const bool quotedImage = !send.quoteText && send.quoteImageUrl;
    std::optional<Prompt> prompt;
    if (send.prompt && !quotedImage)
        prompt = PromptTemplate::templateOf(*send.prompt);
    QStringList recipientModels;
    // Each recipient is dereferenced unchecked, so the list must hold no null.
    for (AIDataChatPeople *recipient : send.chatRecipient)
        recipientModels.append(recipient->modelName());

    AINetwork::CompletionText::RequestModal request;
    request.prompt = textToSend(sentText(send), prompt, prompt ? send.translateLang : std::nullopt, defaults);
    request.stream = true;
    // The system text comes from the chat's default bot, even when the send goes to another one.
    if (AIDataContact *contact = send.session->chatRecipient()) {
        if (AIDataChatPeople *robot = contact->defaultRobot())
            request.system = nonEmpty(robot->prompt());
    }
    request.cid = nonEmpty(send.session->myAipCid());
    // Only one of the two fields is filled. For gpt-4 and claude2 named with "@", both go into
    // `chatModels`; without the "@", only gpt-4, the first, goes into `model`.
    if (send.isAtRobot.value_or(false))
        request.chatModels = recipientModels;
    else if (!recipientModels.isEmpty())
        request.model = recipientModels.first();
    request.search = send.search;
    request.filter_search_history = send.filterSearchHistory;
    request.re_answer_by_mid = send.reAnswerMessageId;
    request.auto_search = send.autoSearch;
    request.from = QStringLiteral("chat");
    request.promptKey = QStringLiteral("none");
    if (!send.quoteText) {
        request.imageId = send.imageId;
        request.forceOcr = send.forceOcr;
    }
    return request;
}

QStringList ChatCompletionRequest::models(const AINetwork::CompletionText::RequestModal &request)
{
    if (request.model)
        return {*request.model};
    if (request.chatModels)
        return *request.chatModels;
    // Reached when the send had no recipient and was not marked as naming bots.
    return {QStringLiteral("gpt-3.5")};
}
