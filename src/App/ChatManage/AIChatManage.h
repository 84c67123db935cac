#pragma once

#include "App/ChatManage/AIChatMessage.h"
#include "App/ChatManage/ChatCompletionRequest.h"
#include "App/ChatManage/ChatModelType.h"
#include "App/ChatManage/QuickQueryConversation.h"
#include "App/Coredata/Engine/ObjectId.h"
#include "App/Network/ConversationUploadRequest.h"
#include "App/Network/Stream/CompletionTextResultTextModel.h"
#include "App/Network/Stream/CompletionTransport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AIDataChatGroup;
class AIDataChatMessage;
class AIDataChatPeople;
class AIDataChatSession;
class AIPrompt;
class ChatAnswerWriter;
class ConversationUploader;
class PersistenceController;
class SerialQueue;
class SettingsStore;
class UserDefaultHelper;

// The chat engine: stores a question and one waiting answer per answering
// model, asks the service for one streamed answer, writes its pieces into the
// stored answers on a background context of the request, and stops, answers
// again or posts an answer made on the device. Entry points run on the main
// thread.
class AIChatManage : public QObject
{
    Q_OBJECT
public:
    // One outgoing request. Store objects belong to the view context.
    struct Send
    {
        enum class ContentType { chat, tool };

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
    };

    // Runs `work` on the main thread after `delayMs`; tests replace it to step
    // time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;

    AIChatManage(PersistenceController *store, UserDefaultHelper &defaults,
                 AINetwork::CompletionTransport transport, QObject *parent = nullptr);
    ~AIChatManage() override;

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // Model families of the recipients of the latest send or answer-again.
    const QList<ChatModelType> &lastSendModel() const { return m_lastSendModel; }
    // Cancel actions of the running requests, by session id, in start order.
    const QHash<QString, QList<std::function<void()>>> &cancelBlocks() const { return m_cancelBlocks; }
    // Ids of the sessions with a request in progress, one entry per request.
    const QStringList &currentSessions() const { return m_currentSessions; }
    // The latest request's stream: the question alone at the start, then one
    // entry per answering model.
    const std::optional<QList<AIChatMessage>> &messages() const { return m_messages; }
    // No stream to show (the main window's bots tab came on screen).
    void clearMessages() { setMessages(std::nullopt); }

    void send(const Send &request);
    void sendMessage(const QString &text, AIDataChatSession *session,
                     const QList<AIDataChatPeople *> &recipients, AIDataChatMessage *searchObj,
                     const std::optional<QString> &imageId, const std::optional<bool> &forceOcr,
                     const std::optional<QString> &quoteImageUrl, const std::optional<QString> &quoteText,
                     AIPrompt *prompt, const std::optional<QString> &translateLang,
                     const std::optional<bool> &isAtRobot);
    void reAnswer(const Send &request, bool search, bool reAnswerFlag);
    void postLocalAnswer(const Send &request);
    void stopGenerating(AIDataChatSession *session);
    void failPendingAnswers(AIDataChatSession *session);

    // Waits until every answer write queued so far is in the store (shutdown,
    // tests).
    void drainWrites();

    // Uploads a conversation stored without being sent, so the service holds it
    // (ConversationUploader); `counter` is shared by the attempts of one upload.
    void conversationUpload(const AINetwork::ConversationUpload::RequestModal &request,
                            const ObjectId &session, const std::shared_ptr<int> &counter);
    // "Continue in chat" of the quick-ask panel: the default group chat that now
    // holds the exchange, or none (QuickQueryConversation).
    AIDataChatGroup *saveQuickQueryConversation(const QuickQueryConversation::Exchange &exchange);

Q_SIGNALS:
    void messagesChanged();

private:
    // A request value that can wait for a later turn: store objects by id.
    struct PendingSend
    {
        Send request;
        QString sessionId;
        ObjectId session;
        QList<ObjectId> recipients;
        ObjectId searchObj;
        ObjectId prompt;
    };
    // A new question to store.
    struct Question
    {
        QString text;
        ObjectId prompt;
        std::optional<QString> translateLang;
        std::optional<QString> quoteImageUrl;
        std::optional<QString> quoteImageId;
        std::optional<bool> quoteImageOcr;
        std::optional<QString> quoteText;
    };
    struct StreamOptions
    {
        std::optional<bool> search;
        std::optional<bool> filterSearchHistory;
        std::optional<QString> reAnswerMessageId;
        // A send reads the "AutoSearch" setting when it starts; an answer-again
        // sends none.
        bool withAutoSearch = false;
    };
    using AnswerMap = QHash<QString, ObjectId>;

    void record(const Send &request);
    PendingSend pending(const Send &request) const;
    // Loads the pending request's objects back into the view context; false when
    // the session is gone.
    bool reload(PendingSend &pending);
    void storeSend(PendingSend pending, const std::optional<Question> &question);
    void storeReAnswer(PendingSend pending, StreamOptions options);
    void beginTurn(AIDataChatSession *session);
    AIDataChatMessage *insertQuestion(AIDataChatSession *session, const Question &question);
    AnswerMap addWaitingAnswers(AIDataChatSession *session, AIDataChatMessage *question,
                                const QList<AIDataChatPeople *> &recipients);
    void scheduleStart(const PendingSend &pending, ObjectId question, AnswerMap answers,
                       StreamOptions options);
    void start(PendingSend pending, ObjectId question, const AnswerMap &answers, StreamOptions options);
    void startStreamRequest(const Send &request, ObjectId question, const AnswerMap &answers,
                            const StreamOptions &options);
    void streamCompletion(const ChatCompletionRequest::Input &input, AIDataChatSession *session,
                          ObjectId question, const AnswerMap &answers);
    // One request's answers while they stream (AIChatManage.cpp).
    struct AnswerStream;
    void handleStreamChunk(const QList<AINetwork::CompletionText::ResultTextModel> &changes,
                           const std::shared_ptr<AnswerStream> &stream);
    void saveAnswers(const std::shared_ptr<AnswerStream> &stream, bool finishesOrFails);
    void handToWriter(AnswerStream &stream);
    void cancelAnswer(const std::function<void()> &cancel, AIDataChatSession *session);
    void completeLocalAnswer(ObjectId answer, ObjectId session, const QString &sessionId,
                             const QString &text);
    void finishSession(const QString &sessionId);
    void removeOneSession(const QString &sessionId);
    void setMessages(std::optional<QList<AIChatMessage>> messages);
    bool autoSearch() const;
    SettingsStore &standardDefaults() const;

    PersistenceController *m_store;
    UserDefaultHelper &m_defaults;
    AINetwork::CompletionTransport m_transport;
    std::unique_ptr<SerialQueue> m_writeQueue;
    std::unique_ptr<ConversationUploader> m_uploader;
    std::unique_ptr<QuickQueryConversation> m_quickQuery;
    Scheduler m_scheduler;
    QElapsedTimer m_clock;

    QList<ChatModelType> m_lastSendModel;
    QHash<QString, QList<std::function<void()>>> m_cancelBlocks;
    QStringList m_currentSessions;
    std::optional<QList<AIChatMessage>> m_messages;
};
