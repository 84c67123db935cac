#pragma once

#include <QList>
#include <QString>

#include <optional>

class AIDataChatMessage;
class AIDataChatPeople;
class AIDataChatSession;
class AIPrompt;

// One request to the chat engine (`AIChatManage::Send`): what the caller gives, passed down whole to the
// stored question and to the completion request (ChatCompletionRequest). Store objects belong to the
// view context.
struct ChatSend
{
    enum class ContentType { chat, tool };

    // As typed.
    QString text;
    ContentType contentType = ContentType::chat;
    AIDataChatSession *session = nullptr;
    std::optional<QString> key;
    QList<AIDataChatPeople *> chatRecipient;
    // An existing question that is answered again.
    AIDataChatMessage *searchObj = nullptr;
    AIPrompt *prompt = nullptr;
    std::optional<QString> imageId;
    std::optional<bool> forceOcr;
    // The message mentions bots: every recipient's model id goes out as a list.
    std::optional<bool> isAtRobot;
    std::optional<QString> translateLang;
    // A quoted text goes out after the typed text, without the image; a quoted image (its address) goes
    // out without the prompt. The question keeps both, and the image's id with them.
    std::optional<QString> quoteText;
    std::optional<QString> quoteImageUrl;

    // How the answer is asked for: the engine sets these (a send asks without search, an answer again as
    // its caller says; only a send reads the "AutoSearch" setting, when its request starts).
    std::optional<bool> search;
    std::optional<bool> filterSearchHistory;
    std::optional<QString> reAnswerMessageId;
    std::optional<bool> autoSearch;
};
