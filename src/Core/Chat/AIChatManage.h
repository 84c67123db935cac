#pragma once

#include "Core/Chat/AIChatMessage.h"
#include "Core/Chat/ChatModelType.h"
#include "Core/Chat/ChatSend.h"
#include "Core/Chat/QuickQueryConversation.h"
#include "Store/Engine/ObjectId.h"
#include "Service/ConversationUploadRequest.h"
#include "Service/Stream/CompletionTextResultTextModel.h"
#include "Service/Stream/CompletionTransport.h"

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
class AnswerRequest;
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
    // One outgoing request (ChatSend.h).
    using Send = ChatSend;

    // Runs `work` on the main thread after `delayMs`; tests replace it to step
    // time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;

    AIChatManage(PersistenceController *store, UserDefaultHelper &defaults,
                 AINetwork::CompletionTransport transport, QObject *parent = nullptr);
    ~AIChatManage() override;

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // Model families of the recipients of the latest send or answer-again.
    const QList<ChatModelType> &lastSendModel() const { return m_lastSendModel; }
    // The running requests (each can be cancelled), by session id, in start order.
    const QHash<QString, QList<std::shared_ptr<AnswerRequest>>> &cancelBlocks() const
    {
        return m_cancelBlocks;
    }
    // Ids of the sessions with a request in progress, one entry per request.
    const QStringList &currentSessions() const { return m_currentSessions; }
    // Refuses an image without both its id and its address (unless a text is quoted); a request with
    // `searchObj` adds answers to that question.
    void send(const Send &request);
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

private:
    using AnswerMap = QHash<QString, ObjectId>;
    using Request = std::shared_ptr<AnswerRequest>;

    void record(const Send &request);
    // Runs `step` after `delayMs` through the scheduler, unless the engine is gone by then.
    void after(int delayMs, std::function<void()> step);
    // Stores the request's question and waiting answers in a later turn of the view context, then starts it.
    void queueStore(const Request &request);
    // Loads the request's objects back into the view context; false when the session is gone.
    bool reload(AnswerRequest &request);
    void store(const Request &request);
    void beginTurn(AIDataChatSession *session);
    AIDataChatMessage *insertQuestion(const Send &send);
    AnswerMap addWaitingAnswers(AIDataChatSession *session, AIDataChatMessage *question,
                                const QList<AIDataChatPeople *> &recipients);
    void start(const Request &request);
    void handleStreamChunk(const QList<AINetwork::CompletionText::ResultTextModel> &changes,
                           const Request &request);
    void storeQuestionId(ObjectId question, const QString &reqMessageId);
    void saveAnswers(const Request &request, bool finishesOrFails);
    void handToWriter(AnswerRequest &request);
    // A request's writer stored an update with every answer done (on the write queue).
    void answersWritten(const QString &sessionId);
    void cancelAnswer(AnswerRequest &request, AIDataChatSession *session);
    void completeLocalAnswer(ObjectId answer, ObjectId session, const QString &sessionId,
                             const QString &text);
    void finishSession(const QString &sessionId);
    void removeOneSession(const QString &sessionId);
    bool autoSearch() const;
    SettingsStore &standardDefaults() const;

    PersistenceController *m_store;
    UserDefaultHelper &m_defaults;
    AINetwork::CompletionTransport m_transport;
    std::unique_ptr<SerialQueue> m_writeQueue;
    std::unique_ptr<ConversationUploader> m_uploader;
    std::unique_ptr<QuickQueryConversation> m_quickQuery;
    Scheduler m_scheduler;
    // The steady time the save throttle measures (not the wall clock of stored times).
    QElapsedTimer m_saveTimer;

    QList<ChatModelType> m_lastSendModel;
    QHash<QString, QList<Request>> m_cancelBlocks;
    QStringList m_currentSessions;
};
