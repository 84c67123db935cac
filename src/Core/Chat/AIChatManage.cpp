/*
 * Carries a chat turn from the request to the stored answers. send() and reAnswer() note the
 * session as running and queue store(), which puts the question and empty answers into the view
 * context; start() then opens the stream, whose chunks grow the answers and reach the database
 * through a throttle and a writer on the write queue. When the writer reports the end,
 * finishSession() forgets the session. m_currentSessions holds the running sessions' ids and
 * m_cancelBlocks their open requests, which stopGenerating() cancels. postLocalAnswer() stores an
 * answer without the service, and failPendingAnswers() closes those an earlier run left open.
 */
#include "Core/Chat/AIChatManage.h"

#include "Foundation/Clock.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/AnswerRequest.h"
#include "Core/Chat/ChatAnswerWriter.h"
#include "Core/Chat/ChatCompletionRequest.h"
#include "Core/Chat/ChatLog.h"
#include "Core/Chat/ChatPromptLanguage.h"
#include "Core/Chat/ChatStatus.h"
#include "Core/Chat/ConversationUploader.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/Predicate.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"
#include "Service/Stream/CompletionStream.h"
#include "Service/Stream/MarkUserStop.h"
#include "Service/Stream/StreamErrorText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
// The first delay lies between the stored turn and its stream, the second between the last write
// and the session's removal from the running lists. Until the second has passed,
// failPendingAnswers() for that session still leaves it alone.
constexpr int kStartDelayMs = 100;
constexpr int kFinishDelayMs = 300;

// A new stored message of this engine's route, as a question (me) or an answer (other), made at `time`.
AIDataChatMessage *newMessage(ManagedObjectContext *context, ChatSourceObj::SourceType source,
                              double time = Store::now())
{
    auto *message = context->insert<AIDataChatMessage>();
    message->setId(Store::newUuid());
    message->setCreationTime(time);
    message->setSupportApiType(SupportApiObj(SupportApiObj::SupportApiType::defaultApi));
    message->setSourceType(ChatSourceObj(source));
    message->setIsError(false);
    return message;
}

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

AIChatManage::AIChatManage(PersistenceController *store, UserDefaultHelper &defaults,
                           AINetwork::CompletionTransport transport, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_transport(std::move(transport))
    , m_writeQueue(std::make_unique<SerialQueue>(QStringLiteral("AIChatManage.answers")))
    , m_uploader(std::make_unique<ConversationUploader>(store->viewContext()))
    , m_quickQuery(std::make_unique<QuickQueryConversation>(store, defaults.localStorage(), *m_uploader))
    , m_scheduler(
          [this](int delayMs, std::function<void()> work) { QTimer::singleShot(delayMs, this, work); })
{
    m_saveTimer.start();
}

AIChatManage::~AIChatManage()
{
    // Queued writes call back through a plain pointer to this engine, so they must end while it is
    // whole.
    m_writeQueue->drain();
    // The running requests' writers are deleted on the write queue, where their contexts live.
    m_cancelBlocks.clear();
    // Runs the deletions that clearing the requests has just queued.
    m_writeQueue->drain();
}

void AIChatManage::drainWrites()
{
    m_writeQueue->drain();
}

void AIChatManage::conversationUpload(const AINetwork::ConversationUpload::RequestModal &request,
                                      const ObjectId &session, const std::shared_ptr<int> &counter)
{
    m_uploader->conversationUpload(request, session, counter);
}

AIDataChatGroup *AIChatManage::saveQuickQueryConversation(const QuickQueryConversation::Exchange &exchange)
{
    return m_quickQuery->save(exchange);
}

SettingsStore &AIChatManage::standardDefaults() const
{
    return m_defaults.localStorage();
}

bool AIChatManage::autoSearch() const
{
    SettingsStore *group = m_defaults.groupStorage();
    return group && group->autoSearch();
}

// --- Send
// ---------------------------------------------------------------------------------------------

void AIChatManage::after(int delayMs, std::function<void()> step)
{
    // The steps capture a plain `this`; the guard is tested when the delay is over and drops the
    // step if the engine is gone.
    m_scheduler(delayMs, [self = QPointer(this), step = std::move(step)] {
        if (self)
            step();
    });
}

// Needs a session; send() and reAnswer() test for it first. The model list describes the latest
// request only, but the session id is appended each time, so two sends in one session list it
// twice until finishSession() removes both.
void AIChatManage::record(const Send &request)
{
    m_lastSendModel.clear();
    for (AIDataChatPeople *recipient : request.chatRecipient)
        m_lastSendModel.append(chatModelType(recipient ? recipient->modelName() : QString()));
    m_currentSessions.append(request.session->id());
}

void AIChatManage::queueStore(const Request &request)
{
    m_store->viewContext()->perform([self = QPointer(this), request] {
        if (self)
            self->store(request);
    });
}

bool AIChatManage::reload(AnswerRequest &request)
{
    // store() and start() both begin with this, since the session can be deleted in the time
    // before each of them. The failed request takes its one entry off the running list.
    if (request.reload(m_store->viewContext()))
        return true;
    qCWarning(lcChat) << "the session of a send is gone; nothing is sent";
    removeOneSession(request.sessionId);
    return false;
}

void AIChatManage::send(const Send &request)
{
    if (!request.session)
        return;
    // An image goes with both its id and its address, or not at all.
    if (!request.quoteText && bool(request.imageId) != bool(request.quoteImageUrl)) {
        // An imageId without a quoteImageUrl, or the reverse, ends here; both or neither pass.
        // With a quoteText the pair is not compared.
        DebugLine::print(QStringLiteral("Param error: %1 %2 %3 ")
                             .arg(request.imageId.value_or(QString()), request.quoteImageUrl.value_or(QString()),
                                  request.forceOcr.value_or(false) ? QStringLiteral("true")
                                                                   : QStringLiteral("false")));
        return;
    }
    // Done at once and not in store(), so that failPendingAnswers() spares the session from this
    // moment.
    record(request);
    // The fields that belong to answering again are reset on a copy, whatever the caller had set.
    Send asked = request;
    asked.search = false;
    asked.filterSearchHistory = false;
    asked.reAnswerMessageId.reset();
    // A send of an existing question (a quote or image sent again) adds answers to it.
    queueStore(std::make_shared<AnswerRequest>(asked, request.searchObj ? AnswerRequest::Turn::sameQuestion
                                                                        : AnswerRequest::Turn::newQuestion));
}

void AIChatManage::beginTurn(AIDataChatSession *session)
{
    session->setChatStatus(ChatStatus::sending);
    if (AIDataContact *recipient = session->chatRecipient())
        recipient->setRecentChatTime(Store::now());
    session->setModifyTime(Store::now());
}

AIDataChatMessage *AIChatManage::insertQuestion(const Send &send)
{
    AIDataChatMessage *message = newMessage(m_store->viewContext(), ChatSourceObj::SourceType::me);
    message->setMessage(send.text);
    message->setPrompt(send.prompt);
    if (send.prompt && send.prompt->key() == QLatin1String("translate"))
        message->setPromptLanguage(
            ChatPromptLanguage::promptLanguage(standardDefaults(), send.translateLang));
    // A quote keeps the image's id with it.
    const std::optional<QString> quoteImageId =
        send.quoteText || send.quoteImageUrl ? send.imageId : std::nullopt;
    if (send.quoteImageUrl)
        message->setQuoteImageUrl(*send.quoteImageUrl);
    if (quoteImageId)
        message->setQuoteImageId(*quoteImageId);
    if (send.quoteImageUrl || quoteImageId)
        message->setQuoteImageOcr(send.forceOcr.value_or(false));
    if (send.quoteText)
        message->setQuoteText(*send.quoteText);
    send.session->addMessagesObject(message);
    if (!send.session->nameEdited())
        send.session->setName(message->message());
    return message;
}

// Returns the answers' object ids by model, the key under which a streamed value finds its stored
// answer. Recipients with models A, B and A get two answers; the third recipient is skipped. With
// no question, the first answer takes the current time.
AIChatManage::AnswerMap AIChatManage::addWaitingAnswers(AIDataChatSession *session,
                                                        AIDataChatMessage *question,
                                                        const QList<AIDataChatPeople *> &recipients)
{
    AnswerMap answers;
    // Each answer is made after the question and the answer before it, so that time alone orders them.
    std::optional<double> previous = question ? std::optional(question->creationTime()) : std::nullopt;
    for (AIDataChatPeople *recipient : recipients) {
        const QString model = recipient->modelName();
        // The stream keeps one answer per model id: a second waiting answer for it
        // would never be filled.
        if (answers.contains(model))
            continue;
        previous = previous ? Clock::nowAfter(*previous) : Store::now();
        AIDataChatMessage *answer =
            newMessage(m_store->viewContext(), ChatSourceObj::SourceType::other, *previous);
        answer->setChatStatus(ChatStatus::waitReceive);
        answer->setRelatedRecipient(recipient);
        session->addMessagesObject(answer);
        if (question)
            question->addAnwsersObject(answer);
        answers.insert(model, answer->objectID());
    }
    return answers;
}

void AIChatManage::store(const Request &request)
{
    if (!reload(*request))
        return;
    Send &send = request->send;
    AIDataChatSession *session = send.session;
    beginTurn(session);
    AIDataChatMessage *asked =
        request->turn == AnswerRequest::Turn::newQuestion ? insertQuestion(send) : send.searchObj;
    // Overwrites the `sending` of beginTurn() before the save, so `receiving` is what a later run
    // finds if the program stops mid-answer.
    session->setChatStatus(ChatStatus::receiving);
    request->answers = addWaitingAnswers(session, asked, send.chatRecipient);
    // Saved before the stream starts, because the writer works on the answers from contexts of its
    // own on the write queue.
    m_store->viewContext()->saveData();
    // Names the stored question to the service; an empty id is sent as none. reAnswer() has
    // settled this for its own turn.
    if (request->turn == AnswerRequest::Turn::sameQuestion && asked)
        send.reAnswerMessageId = nonEmpty(asked->messageId());
    request->question = asked ? asked->objectID() : ObjectId();
    after(kStartDelayMs, [this, request] { start(request); });
}

// --- Answer stream
// ------------------------------------------------------------------------------------

void AIChatManage::start(const Request &request)
{
    if (!reload(*request))
        return;
    Send &send = request->send;
    // A send reads the setting as it starts; an answer again sends none.
    if (request->turn != AnswerRequest::Turn::answerAgain)
        send.autoSearch = autoSearch();
    const AINetwork::CompletionText::RequestModal body =
        ChatCompletionRequest::request(send, standardDefaults());
    // The engine outlives every write (its destructor drains the write queue).
    request->writer = ChatAnswerWriter::make(
        m_store, m_writeQueue.get(), send.session->objectID(), request->sessionId, request->answers,
        [this](const QString &finishedId) { answersWritten(finishedId); },
        [this, weak = std::weak_ptr<AnswerRequest>(request)](const StoreError &error) {
            // Moves the report to the engine's thread. The request owns the writer and the writer
            // this callback, so a shared pointer here would make them keep each other alive.
            QMetaObject::invokeMethod(
                this,
                [this, weak, error] {
                    if (const Request failed = weak.lock())
                        answersNotSaved(failed, error);
                },
                Qt::QueuedConnection);
        });
    request->stream = AINetwork::streamRequest(
        ChatCompletionRequest::models(body), body,
        [self = QPointer(this), request](const QList<AINetwork::CompletionText::ResultTextModel> &changes) {
            if (self)
                self->handleStreamChunk(changes, request);
        },
        m_transport);
    // A session can have several requests open; each stays here until it is stopped, fails to save
    // or the session finishes.
    m_cancelBlocks[request->sessionId].append(request);
}

void AIChatManage::handleStreamChunk(const QList<AINetwork::CompletionText::ResultTextModel> &changes,
                                     const Request &request)
{
    // answersNotSaved() has already written the final text; a late chunk must not start another
    // write.
    if (request->saveFailed)
        return;
    if (const std::optional<QString> reqMessageId = request->takeQuestionId(changes))
        storeQuestionId(request->question, *reqMessageId);
    const bool finishesOrFails = request->grow(changes);
    saveAnswers(request, finishesOrFails);
}

void AIChatManage::storeQuestionId(ObjectId question, const QString &reqMessageId)
{
    ManagedObjectContext *view = m_store->viewContext();
    view->perform([view = QPointer(view), question, reqMessageId] {
        if (!view)
            return;
        // The question may have been deleted, or there was none and the id is invalid; then no
        // message is changed.
        if (auto *asked = question.isValid() ? view->object<AIDataChatMessage>(question) : nullptr)
            asked->setMessageId(reqMessageId);
        view->saveData();
    });
}

void AIChatManage::saveAnswers(const Request &request, bool finishesOrFails)
{
    // No value means this chunk causes no write of its own, 0 means write now, and more is a wait
    // in milliseconds. Text that arrives in between is not lost: handToWriter() takes the
    // request's whole values at the time it runs.
    const std::optional<int> delayMs = request->throttle.update(m_saveTimer.elapsed(), finishesOrFails);
    if (!delayMs)
        return;
    if (*delayMs == 0) {
        handToWriter(*request);
        return;
    }
    after(*delayMs, [this, request] {
        // Asked again, because a chunk that came during the wait may have handed the answers over
        // already.
        if (request->throttle.waitOver())
            handToWriter(*request);
    });
}

void AIChatManage::handToWriter(AnswerRequest &request)
{
    request.throttle.saved(m_saveTimer.elapsed());
    ChatAnswerWriter::submit(request.writer, request.values());
}

void AIChatManage::answersWritten(const QString &sessionId)
{
    // Called on the write queue; the engine's own thread takes it from there.
    QMetaObject::invokeMethod(
        this, [this, sessionId] { after(kFinishDelayMs, [this, sessionId] { finishSession(sessionId); }); },
        Qt::QueuedConnection);
}

void AIChatManage::answersNotSaved(const Request &request, const StoreError &error)
{
    if (request->saveFailed)
        return;
    // Set before cancel(), so that chunks and further failure reports from here on are turned
    // away.
    request->saveFailed = true;
    request->cancel();
    const QString reason =
        error.isDiskFull()
            ? tr("The answer could not be saved because the disk is full. Free some space and try again.")
            : tr("The answer could not be saved.");
    ManagedObjectContext *view = m_store->viewContext();
    for (const AIChatMessage &value : request->values()) {
        const ObjectId id = request->answers.value(value.chatModel.value_or(QString()));
        auto *answer = id.isValid() ? view->object<AIDataChatMessage>(id) : nullptr;
        if (!answer)
            continue;
        // What had arrived is kept: "Hello" becomes "Hello", a carriage return and the reason; an
        // empty answer becomes the reason alone.
        answer->setMessage(value.text.isEmpty() ? reason : value.text + QLatin1Char('\r') + reason);
        answer->setIsError(true);
        answer->setChatStatus(ChatStatus::receiveComplete);
    }
    if (request->send.session)
        request->send.session->setChatStatus(ChatStatus::none);
    // Takes out this request alone, as others of the session may still run; the empty list that
    // may remain is removed next.
    m_cancelBlocks[request->sessionId].removeAll(request);
    if (m_cancelBlocks.value(request->sessionId).isEmpty())
        m_cancelBlocks.remove(request->sessionId);
    m_currentSessions.removeOne(request->sessionId);
    // Most likely this fails too; the changes stay in the view context for its next save.
    view->saveData();
}

void AIChatManage::finishSession(const QString &sessionId)
{
    m_currentSessions.removeAll(sessionId);
    m_cancelBlocks.remove(sessionId);
}

void AIChatManage::removeOneSession(const QString &sessionId)
{
    m_currentSessions.removeOne(sessionId);
}

// --- Stop, answer again, local answers
// ----------------------------------------------------------------

void AIChatManage::stopGenerating(AIDataChatSession *session)
{
    if (!session)
        return;
    const QString sessionId = session->id();
    const QList<Request> running = m_cancelBlocks.value(sessionId);
    for (const Request &request : running)
        cancelAnswer(*request, session);
    m_cancelBlocks.remove(sessionId);
    session->setChatStatus(ChatStatus::none);
}

// Finds the first message that is being received and reports the stop to the service before the
// request is cancelled. An answer that is still waiting is not reported, nor one in a session
// without a cid.
void AIChatManage::cancelAnswer(AnswerRequest &request, AIDataChatSession *session)
{
    const QList<AIDataChatMessage *> messages = session->messages();
    if (!messages.isEmpty()) {
        const auto receiving =
            std::find_if(messages.cbegin(), messages.cend(), [](AIDataChatMessage *message) {
                return ChatStatus::read(message->chatStatus()) == ChatStatus::receiving;
            });
        const QString cid = session->myAipCid();
        // The reply is looked at by nobody; the handler only sends the report.
        if (receiving != messages.cend() && !cid.isEmpty())
            AINetwork::markUserStop(cid, (*receiving)->messageId())->response(this, [](const auto &) {});
    }
    request.cancel();
}

void AIChatManage::reAnswer(const Send &request, bool search, bool reAnswerFlag)
{
    if (!request.searchObj || !request.session)
        return;
    record(request);
    Send again = request;
    again.search = search;
    // With reAnswerFlag there is no filter and the question's id is sent. Without it no id is
    // sent, and the filter is the opposite of `search`: search true gives false, search false
    // gives true.
    again.filterSearchHistory = reAnswerFlag ? false : !search;
    again.reAnswerMessageId = reAnswerFlag ? std::optional(request.searchObj->messageId()) : std::nullopt;
    // start() does not set this for an answer again, so a value left by the caller would otherwise
    // be sent.
    again.autoSearch.reset();
    queueStore(std::make_shared<AnswerRequest>(again, AnswerRequest::Turn::answerAgain));
}

// Shows an answer without asking the service, in two steps: an empty waiting answer is saved now,
// and its text follows through the scheduler with no delay.
void AIChatManage::postLocalAnswer(const Send &request)
{
    AIDataChatSession *session = request.session;
    if (!session)
        return;
    ManagedObjectContext *view = m_store->viewContext();
    AIDataChatMessage *answer = newMessage(view, ChatSourceObj::SourceType::other);
    answer->setChatStatus(ChatStatus::waitReceive);
    answer->setMessage(QString());
    answer->setMessageFormat(1);
    session->addMessagesObject(answer);
    if (!session->nameEdited()) {
        // The answer is a JSON object made by the chat page; its greeting names the
        // chat.
        const QJsonValue greeting =
            QJsonDocument::fromJson(request.text.toUtf8()).object().value(QStringLiteral("greeting"));
        // Text that is not a JSON object, or has no greeting text, leaves the chat's name as it
        // is.
        if (greeting.isString())
            session->setName(greeting.toString());
    }
    const QString sessionId = session->id();
    // Listed until the text has followed, so that failPendingAnswers() for this session does not
    // take the waiting answer for an abandoned one.
    m_currentSessions.append(sessionId);
    view->saveData();
    // Ids, not pointers, go to the later step: the answer or the session may be deleted before it
    // runs.
    after(0, [this, answerId = answer->objectID(), sessionObject = session->objectID(), sessionId,
              text = request.text] { completeLocalAnswer(answerId, sessionObject, sessionId, text); });
}

void AIChatManage::completeLocalAnswer(ObjectId answerId, ObjectId sessionObject, const QString &sessionId,
                                       const QString &text)
{
    ManagedObjectContext *view = m_store->viewContext();
    if (auto *answer = view->object<AIDataChatMessage>(answerId)) {
        answer->setMessage(text);
        answer->setChatStatus(ChatStatus::receiveComplete);
    }
    // Each object is looked up by itself: the session still becomes idle if its answer is gone,
    // and its id leaves the running list either way.
    if (auto *session = view->object<AIDataChatSession>(sessionObject))
        session->setChatStatus(ChatStatus::none);
    view->saveData();
    m_currentSessions.removeAll(sessionId);
}

namespace {
// An answer an earlier run left open, kept as a cut answer is stored.
void failPending(AIDataChatMessage *message)
{
    // A waiting answer has no text yet and gets a general message; one under way keeps its text,
    // so "Hel" becomes "Hel", a carriage return and the interruption text. Both end in a state
    // that is not matched again, so a second call changes nothing.
    const QString status = ChatStatus::read(message->chatStatus());
    if (status == ChatStatus::waitReceive) {
        message->setChatStatus(ChatStatus::none);
        message->setIsError(true);
        message->setMessage(AIChatManage::tr("Something went wrong, please try again"));
    } else if (status == ChatStatus::receiving) {
        const QString interrupted = StreamErrorText::interrupted();
        message->setChatStatus(ChatStatus::receiveComplete);
        message->setIsError(true);
        message->setMessage(message->message().isEmpty() ? interrupted
                                                          : message->message() + QLatin1Char('\r') + interrupted);
    }
}
} // namespace

void AIChatManage::failPendingAnswers(AIDataChatSession *session)
{
    // A session on the running list is left alone, since its open answers may still be filled. The
    // changes made below are not saved here.
    if (!session || m_currentSessions.contains(session->id()))
        return;
    for (AIDataChatMessage *message : session->messages())
        failPending(message);
    // A session left busy by a program that stopped mid-answer is idle again.
    if (session->chatStatus() == ChatStatus::sending || session->chatStatus() == ChatStatus::receiving)
        session->setChatStatus(ChatStatus::none);
}

// Works on the whole store and does not look at m_currentSessions, so it must run before the first
// send; later it would fail answers that are still arriving.
void AIChatManage::failPendingAnswers()
{
    ManagedObjectContext *view = m_store->viewContext();
    const QList<AIDataChatMessage *> pending = view->fetch<AIDataChatMessage>(Predicate::in(
        QStringLiteral("chatStatus"), QStringList{ChatStatus::waitReceive, ChatStatus::receiving}));
    for (AIDataChatMessage *message : pending)
        failPending(message);
    const QList<AIDataChatSession *> busy = view->fetch<AIDataChatSession>(Predicate::in(
        QStringLiteral("chatStatus"), QStringList{ChatStatus::sending, ChatStatus::receiving}));
    for (AIDataChatSession *session : busy)
        session->setChatStatus(ChatStatus::none);
    if (!pending.isEmpty())
        qCInfo(lcChat) << pending.size() << "answers left open by an earlier run failed";
    view->saveData();
}
