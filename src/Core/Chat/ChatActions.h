#pragma once

#include "Core/Chat/QuickQueryConversation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AIChatManage;
class AIDataChatGroup;
class AIDataChatMessage;
class AIDataChatPeople;
class AIDataChatSession;
class AIPrompt;
struct ChatSend;

// The one road from the views to the chat engine: each of the user's intents builds one `ChatSend` and
// hands it to the engine held here. Views and their models hold this object, never the engine. Main
// thread; store objects of the view context.
class ChatActions : public QObject
{
    Q_OBJECT
public:
    explicit ChatActions(AIChatManage &engine, QObject *parent = nullptr);

    // A draft leaving the input, to `bots`.
    struct Draft
    {
        AIDataChatSession *session = nullptr;
        QString text;
        QList<AIDataChatPeople *> bots;
        // The bots were named with "@".
        bool isAtRobot = false;
        AIPrompt *prompt = nullptr;
        std::optional<QString> translateLang;
        // The recipient's quoted text; else its attached image (id and address), sent without the prompt.
        QString quote;
        QString imageId;
        QString imageUrl;
    };
    void sendDraft(const Draft &draft);
    // An image quick action (its title as the text) to `bot`; false, and nothing sent, when the image has
    // no id or address yet.
    bool runImageQuickAction(AIDataChatSession *session, AIDataChatPeople *bot, const QString &title,
                             const QString &imageId, const QString &imageUrl, std::optional<bool> forceOcr);
    // Another answer to `question` from `bot`. A question that quoted a text or an image goes again as it
    // was sent (the partner's own quote or image in the input goes); else it is answered again, with web
    // search when `search`, flagged as an answer again when `reAnswer`.
    void answerAgain(AIDataChatSession *session, AIDataChatMessage *question, AIDataChatPeople *bot,
                     bool search, bool reAnswer);
    // The question answered again by another bot (a comparison).
    void answerWithBot(AIDataChatSession *session, AIDataChatMessage *question, AIDataChatPeople *bot);
    // A comparison: the web ("search") or the same bot ("none") is an answer again; a bot kind answers
    // with the group's first member of that kind ("claude2", "gpt-4"). False when the session has none.
    bool compare(AIDataChatSession *session, AIDataChatMessage *question, const QString &kind);
    static AIDataChatPeople *memberOfKind(const AIDataChatSession *session, const QString &kind);
    // A question link of an answer, asked of the partner's default bot; false when there is none.
    bool askQuestionLink(AIDataChatSession *session, const QString &question);
    // A greeting made on the device, posted as the bot's answer.
    void postGreeting(AIDataChatSession *session, AIDataChatPeople *bot, const QString &greeting);

    // "Continue in chat" of the quick-ask panel: the default group chat that now holds the finished exchange,
    // or none (nothing written).
    AIDataChatGroup *saveQuickQueryConversation(const QuickQueryConversation::Exchange &exchange);

    void stop(AIDataChatSession *session);
    // A request of this run is answering in the session.
    bool isAnswering(const AIDataChatSession *session) const;
    // Fails the answers a request that no longer runs left waiting.
    void failPendingAnswers(AIDataChatSession *session);

    // In a group chat, the text without "@" + a member's name, trimmed; otherwise the text as it is.
    static QString withoutMentions(const AIDataChatSession *session, const QString &text);

private:
    ChatSend request(AIDataChatSession *session, const QString &text, AIDataChatPeople *bot) const;

    AIChatManage &m_engine;
};
