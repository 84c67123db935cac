/*
 * Takes a chat question from its storage to its finished answers. A send is recorded, reduced to
 * object ids and queued on the view context; there the question and empty answers are stored, and
 * after a short delay the stream starts. Each step grows the engine's own copy of the answers,
 * which is published at once and handed to the writer when the throttle allows. The writer's end
 * callback releases the session. m_currentSessions lists busy sessions and m_cancelBlocks holds
 * what stops their streams. Answering again joins this path; a local answer skips the stream.
 */
#include "App/ChatManage/AIChatManage.h"

#include "App/Base/DebugLine.h"
#include "App/Base/SerialQueue.h"
#include "App/Base/SettingsKeys.h"
#include "App/Base/UserDefaultHelper.h"
#include "App/ChatManage/AnswerSaveThrottle.h"
#include "App/ChatManage/ChatAnswerWriter.h"
#include "App/ChatManage/ChatCompletionRequest.h"
#include "App/ChatManage/ChatLog.h"
#include "App/ChatManage/ChatPromptLanguage.h"
#include "App/ChatManage/ChatStatus.h"
#include "App/ChatManage/ConversationUploader.h"
#include "App/Coredata/Engine/PersistenceController.h"
#include "App/Coredata/Entities/AIDataChatMessage.h"
#include "App/Coredata/Entities/AIDataChatPeople.h"
#include "App/Coredata/Entities/AIDataChatSession.h"
#include "App/Coredata/Entities/AIDataContact.h"
#include "App/Coredata/Entities/AIPrompt.h"
#include "App/Network/Stream/CompletionStream.h"
#include "App/Network/Stream/MarkUserStop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {
// Wait between storing a send and starting its stream.
constexpr int kStartDelayMs = 100;
// Wait between the writer's end callback and the release of the session.
constexpr int kFinishDelayMs = 300;

// Seconds since the epoch with the milliseconds as fraction: 1500 ms gives 1.5.
double now()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A new stored message of this engine's route, as a question (me) or an answer
// (other).
AIDataChatMessage *newMessage(ManagedObjectContext *context, ChatSourceObj::SourceType source)
{
    // The text, the status and the link to a session are left to the caller.
    auto *message = context->insert<AIDataChatMessage>();
    message->setId(newId());
    message->setCreationTime(now());
    message->setSupportApiType(SupportApiObj(SupportApiObj::SupportApiType::defaultApi));
    message->setSourceType(ChatSourceObj(source));
    message->setIsError(false);
    return message;
}

// Lets an empty stored text reach the request as an absent value instead of an empty one.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Builds a message from one stream piece. The message's id falls back to piece.id when message_id
// is missing, while serviceMessageId then stays unset, so the two can be told apart.
AIChatMessage chatMessage(const AINetwork::CompletionText::ResultTextModel &piece, const QString &sessionId,
                          const std::optional<QString> &uuid = std::nullopt)
{
    AIChatMessage message(piece.text, AIChatMessage::SourceType::other, uuid, sessionId,
                          piece.message_id.value_or(piece.id), piece.cid, piece.done, piece.error);
    message.serviceMessageId = piece.message_id;
    message.chatModel = piece.chat_model;
    message.reqMessageId = piece.req_message_id;
    if (piece.searchKeywordsModel) {
        message.searchKeywords = piece.searchKeywordsModel->search_keywords;
        message.searchSnippets = piece.searchKeywordsModel->search_snippets;
    }
    return message;
}

// The answer `previous` after a step: the step's state, and its text appended to the text so far (which
// grows in place: nothing else holds it).
AIChatMessage grown(AIChatMessage &&previous, const AINetwork::CompletionText::ResultTextModel &change,
                    const QString &sessionId)
{
    // Moves out the text alone, so previous.uuid() can still be read below; the uuid carries over
    // and the message keeps its identity from step to step. With "Hel" so far and a change of
    // "lo", the new message first holds "lo" and is then given "Hello".
    QString text = std::move(previous.text);
    text.append(change.text);
    AIChatMessage next = chatMessage(change, sessionId, previous.uuid());
    next.text = std::move(text);
    return next;
}
} // namespace

// One request's answers while they stream: the engine's own copy, grown by what each step brings, which
// is what the engine publishes and, as the save throttle allows, hands to the request's writer.
struct AIChatManage::AnswerStream
{
    // Invalid when the send has no question row; the question's id is then not stored.
    ObjectId question;
    QString sessionId;
    std::shared_ptr<ChatAnswerWriter> writer;
    // Set by the first step that brings the question's id, so that it is stored once per stream.
    bool questionIdStored = false;
    // Entry i grows by entry i of each step's changes, so the positions must stay the same for the
    // whole stream.
    QList<AIChatMessage> values;
    AnswerSaveThrottle throttle;
};

// m_uploader has to be initialised before m_quickQuery, which receives a reference to it. The
// default scheduler uses the engine as the timer's context object, so delayed work is dropped when
// the engine is destroyed.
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
    // The answer throttle gets its times from this clock, so it has to run before the first stream
    // step.
    m_clock.start();
}

AIChatManage::~AIChatManage()
{
    // Drained while the members still exist, so that queued answer writes do not outlast them.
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
    // Read from the group storage, unlike the settings from standardDefaults(); without a group
    // storage the result is false.
    SettingsStore *group = m_defaults.groupStorage();
    return group && group->autoSearch();
}

// nullopt clears the published list. The signal goes out on each call, even if the new list equals
// the old one.
void AIChatManage::setMessages(std::optional<QList<AIChatMessage>> messages)
{
    m_messages = std::move(messages);
    Q_EMIT messagesChanged();
}

// --- Send
// ---------------------------------------------------------------------------------------------

void AIChatManage::record(const Send &request)
{
    // Replaces the models of the previous send. A null recipient is entered with an empty model
    // name, so the list keeps the length of the recipient list.
    m_lastSendModel.clear();
    for (AIDataChatPeople *recipient : request.chatRecipient)
        m_lastSendModel.append(chatModelType(recipient ? recipient->modelName() : QString()));
    // The session counts as busy from here on, before anything is stored. Two sends in the same
    // session give two entries.
    m_currentSessions.append(request.session->id());
}

// Reduces the rows of a send to object ids, because they can be deleted before the queued work
// runs. The copied request still holds the old pointers; they must not be used until reload() has
// replaced them. The session must not be null.
AIChatManage::PendingSend AIChatManage::pending(const Send &request) const
{
    PendingSend pending{request, request.session->id(), request.session->objectID(), {}, {}, {}};
    for (AIDataChatPeople *recipient : request.chatRecipient) {
        if (recipient)
            pending.recipients.append(recipient->objectID());
    }
    if (request.searchObj)
        pending.searchObj = request.searchObj->objectID();
    if (request.prompt)
        pending.prompt = request.prompt->objectID();
    return pending;
}

// Finds the rows of a waiting send again by their ids. Recipients that are gone are dropped, and a
// missing prompt or searchObj becomes null. A missing session ends the send: the result is false,
// and one entry made by record() is taken back. Callers have to stop on false.
bool AIChatManage::reload(PendingSend &pending)
{
    ManagedObjectContext *view = m_store->viewContext();
    Send &request = pending.request;
    request.session = view->object<AIDataChatSession>(pending.session);
    request.chatRecipient.clear();
    for (const ObjectId &id : pending.recipients) {
        if (auto *recipient = view->object<AIDataChatPeople>(id))
            request.chatRecipient.append(recipient);
    }
    request.searchObj =
        pending.searchObj.isValid() ? view->object<AIDataChatMessage>(pending.searchObj) : nullptr;
    request.prompt = pending.prompt.isValid() ? view->object<AIPrompt>(pending.prompt) : nullptr;
    if (!request.session) {
        qCWarning(lcChat) << "the session of a send is gone; nothing is sent";
        removeOneSession(pending.sessionId);
    }
    return request.session != nullptr;
}

void AIChatManage::send(const Send &request)
{
    if (!request.session)
        return;
    record(request);
    const PendingSend waiting = pending(request);
    // The four empty fields belong to a quote: image address, image id, OCR flag and text.
    const Question question{request.text, waiting.prompt, request.translateLang, {}, {}, {}, {}};
    // The work holds ids and a guarded pointer, so it does nothing if the engine is gone by the
    // time it runs.
    m_store->viewContext()->perform([self = QPointer(this), waiting, question] {
        if (self)
            self->storeSend(waiting, question);
    });
}

void AIChatManage::sendMessage(const QString &text, AIDataChatSession *session,
                               const QList<AIDataChatPeople *> &recipients, AIDataChatMessage *searchObj,
                               const std::optional<QString> &imageId, const std::optional<bool> &forceOcr,
                               const std::optional<QString> &quoteImageUrl,
                               const std::optional<QString> &quoteText, AIPrompt *prompt,
                               const std::optional<QString> &translateLang,
                               const std::optional<bool> &isAtRobot)
{
    if (!session)
        return;
    Send request;
    request.session = session;
    request.chatRecipient = recipients;
    request.searchObj = searchObj;
    request.isAtRobot = isAtRobot;
    // A quoted text decides the kind of send; without one the send is about an image. For the text
    // "Explain" and the quote "a + b" the request carries "Explain:", a line break and "a + b";
    // with an empty text it carries the quote alone.
    if (quoteText) {
        request.text = text.isEmpty() ? *quoteText : text + QStringLiteral(":\n") + *quoteText;
        request.prompt = prompt;
        request.translateLang = translateLang;
    } else {
        // An image send needs both the id and the address. This check comes before record(), so a
        // refused send leaves no busy session behind.
        if (!imageId || !quoteImageUrl) {
            DebugLine::print(
                QStringLiteral("Param error: %1 %2 %3 ")
                    .arg(imageId.value_or(QString()), quoteImageUrl.value_or(QString()),
                         forceOcr.value_or(false) ? QStringLiteral("true") : QStringLiteral("false")));
            return;
        }
        request.text = text;
        request.imageId = imageId;
        request.forceOcr = forceOcr;
    }
    record(request);
    const PendingSend waiting = pending(request);
    std::optional<Question> question;
    // With a searchObj that message is the question and no new row is made. Otherwise the row
    // keeps the user's text and the quote in separate fields, while request.text holds them
    // joined.
    if (!searchObj) {
        question = Question{.text = text,
                            .prompt = prompt ? prompt->objectID() : ObjectId(),
                            .translateLang = translateLang,
                            .quoteImageUrl = quoteImageUrl,
                            .quoteImageId = imageId,
                            .quoteImageOcr = forceOcr,
                            .quoteText = quoteText};
    }
    m_store->viewContext()->perform([self = QPointer(this), waiting, question] {
        if (self)
            self->storeSend(waiting, question);
    });
}

void AIChatManage::beginTurn(AIDataChatSession *session)
{
    // Nothing is saved here: the callers add their rows first and then save once.
    session->setChatStatus(ChatStatus::sending);
    if (AIDataContact *recipient = session->chatRecipient())
        recipient->setRecentChatTime(now());
    session->setModifyTime(now());
}

// Stores the question in the session and returns its row. The prompt is looked up by id and can be
// gone by now; the question is then stored without one.
AIDataChatMessage *AIChatManage::insertQuestion(AIDataChatSession *session, const Question &question)
{
    ManagedObjectContext *view = m_store->viewContext();
    AIDataChatMessage *message = newMessage(view, ChatSourceObj::SourceType::me);
    message->setMessage(question.text);
    AIPrompt *prompt = question.prompt.isValid() ? view->object<AIPrompt>(question.prompt) : nullptr;
    message->setPrompt(prompt);
    // The target language is kept for the "translate" prompt alone.
    if (prompt && prompt->key() == QLatin1String("translate"))
        message->setPromptLanguage(
            ChatPromptLanguage::promptLanguage(standardDefaults(), question.translateLang));
    if (question.quoteImageUrl)
        message->setQuoteImageUrl(*question.quoteImageUrl);
    if (question.quoteImageId)
        message->setQuoteImageId(*question.quoteImageId);
    // The OCR flag is written only along with an image, and counts as false when the caller gave
    // none.
    if (question.quoteImageUrl || question.quoteImageId)
        message->setQuoteImageOcr(question.quoteImageOcr.value_or(false));
    if (question.quoteText)
        message->setQuoteText(*question.quoteText);
    session->addMessagesObject(message);
    // The session takes its name from the latest question until nameEdited() is set.
    if (!session->nameEdited())
        session->setName(message->message());
    return message;
}

AIChatManage::AnswerMap AIChatManage::addWaitingAnswers(AIDataChatSession *session,
                                                        AIDataChatMessage *question,
                                                        const QList<AIDataChatPeople *> &recipients)
{
    AnswerMap answers;
    // The recipients must not be null; reload() has already dropped the missing ones.
    for (AIDataChatPeople *recipient : recipients) {
        const QString model = recipient->modelName();
        // The stream keeps one answer per model id: a second waiting answer for it
        // would never be filled.
        if (answers.contains(model))
            continue;
        AIDataChatMessage *answer = newMessage(m_store->viewContext(), ChatSourceObj::SourceType::other);
        answer->setChatStatus(ChatStatus::waitReceive);
        answer->setRelatedRecipient(recipient);
        session->addMessagesObject(answer);
        // Without a question row the answer belongs to the session alone.
        if (question)
            question->addAnwsersObject(answer);
        // The map carries object ids instead of pointers, because it is used again after the start
        // delay.
        answers.insert(model, answer->objectID());
    }
    return answers;
}

// Stores the send as one unit: session state, question and waiting answers go into a single save,
// and the stream is scheduled after it. When no Question is passed, the existing searchObj takes
// its place and the new answers are attached to it.
void AIChatManage::storeSend(PendingSend pending, const std::optional<Question> &question)
{
    if (!reload(pending))
        return;
    AIDataChatSession *session = pending.request.session;
    beginTurn(session);
    AIDataChatMessage *asked = question ? insertQuestion(session, *question) : pending.request.searchObj;
    // Replaces the sending status from beginTurn() before the save, so the session is saved as
    // receiving.
    session->setChatStatus(ChatStatus::receiving);
    const AnswerMap answers = addWaitingAnswers(session, asked, pending.request.chatRecipient);
    m_store->viewContext()->saveData();
    // No search and no history filter, but the auto-search setting goes along with the request.
    StreamOptions options{false, false, std::nullopt, true};
    // An existing question is named by its message id, so that it is answered again; an empty id
    // is left out.
    if (!question && asked)
        options.reAnswerMessageId = nonEmpty(asked->messageId());
    scheduleStart(pending, asked ? asked->objectID() : ObjectId(), answers, options);
}

void AIChatManage::scheduleStart(const PendingSend &pending, ObjectId question, AnswerMap answers,
                                 StreamOptions options)
{
    // The closure copies the ids once more; start() reloads the rows, since they can be deleted
    // during the delay too.
    m_scheduler(kStartDelayMs, [self = QPointer(this), pending, question, answers, options] {
        if (self)
            self->start(pending, question, answers, options);
    });
}

void AIChatManage::start(PendingSend pending, ObjectId question, const AnswerMap &answers,
                         StreamOptions options)
{
    if (!reload(pending))
        return;
    auto *asked = question.isValid() ? m_store->viewContext()->object<AIDataChatMessage>(question) : nullptr;
    // The published list starts over with the question alone. The first stream step replaces it
    // with the answers, so the question does not stay in the list.
    setMessages(QList<AIChatMessage>{
        AIChatMessage(pending.request.text, AIChatMessage::SourceType::me, std::nullopt, pending.sessionId,
                      asked ? std::optional(asked->id()) : std::nullopt, std::nullopt, true)});
    startStreamRequest(pending.request, question, answers, options);
}

// --- Answer stream
// ------------------------------------------------------------------------------------

void AIChatManage::startStreamRequest(const Send &request, ObjectId question, const AnswerMap &answers,
                                      const StreamOptions &options)
{
    // The rows in the request are read directly, so it has to come straight from a successful
    // reload().
    AIDataChatSession *session = request.session;
    ChatCompletionRequest::Input input;
    input.text = request.text;
    if (request.prompt) {
        input.prompt = PromptTemplate::templateOf(*request.prompt);
        input.translateLang = request.translateLang;
    }
    for (AIDataChatPeople *recipient : request.chatRecipient)
        input.recipientModels.append(recipient->modelName());
    input.isAtRobot = request.isAtRobot;
    // The system text is the prompt of the contact's default robot. It stays unset when the
    // contact, the robot or the text is missing.
    if (AIDataContact *contact = session->chatRecipient()) {
        if (AIDataChatPeople *robot = contact->defaultRobot())
            input.system = nonEmpty(robot->prompt());
    }
    input.cid = nonEmpty(session->myAipCid());
    input.search = options.search;
    input.filterSearchHistory = options.filterSearchHistory;
    input.reAnswerMessageId = options.reAnswerMessageId;
    // Without this option autoSearch keeps the value that Input starts with.
    if (options.withAutoSearch)
        input.autoSearch = autoSearch();
    input.imageId = request.imageId;
    input.forceOcr = request.forceOcr;
    streamCompletion(input, session, question, answers);
}

void AIChatManage::streamCompletion(const ChatCompletionRequest::Input &input, AIDataChatSession *session,
                                    ObjectId question, const AnswerMap &answers)
{
    const AINetwork::CompletionText::RequestModal request =
        ChatCompletionRequest::request(input, standardDefaults());
    // Copied out of the row, because the callbacks below run when the session may already be
    // deleted.
    const QString sessionId = session->id();
    QPointer<AIChatManage> self(this);
    auto writer = ChatAnswerWriter::make(m_store, m_writeQueue.get(), session->objectID(), sessionId, answers,
                                         [self](const QString &finishedId) {
                                             // Posted to the application object, so that the
                                             // engine pointer and the scheduler are used on the
                                             // main thread whichever thread the writer calls from.
                                             QMetaObject::invokeMethod(
                                                 QCoreApplication::instance(),
                                                 [self, finishedId] {
                                                     if (!self)
                                                         return;
                                                     // The engine can also be destroyed during this
                                                     // delay, so the pointer is tested a second time.
                                                     self->m_scheduler(kFinishDelayMs, [self, finishedId] {
                                                         if (self)
                                                             self->finishSession(finishedId);
                                                     });
                                                 },
                                                 Qt::QueuedConnection);
                                         });
    // Shared between the step handler and the delayed saves, so it lives until the last of them
    // lets go.
    auto streamed = std::make_shared<AnswerStream>();
    streamed->question = question;
    streamed->sessionId = sessionId;
    streamed->writer = std::move(writer);
    QPointer<AINetwork::CompletionStream> stream = AINetwork::streamRequest(
        ChatCompletionRequest::models(request), request,
        [self, streamed](const QList<AINetwork::CompletionText::ResultTextModel> &changes) {
            if (self)
                self->handleStreamChunk(changes, streamed);
        },
        m_transport);
    // A session can have several streams, so the closures collect in a list. Each holds a guarded
    // pointer and does nothing once its stream is gone.
    m_cancelBlocks[sessionId].append([stream] {
        if (stream)
            stream->cancel();
    });
}

void AIChatManage::handleStreamChunk(const QList<AINetwork::CompletionText::ResultTextModel> &changes,
                                     const std::shared_ptr<AnswerStream> &stream)
{
    // The first piece that carries the question's id; the slots come in no particular order.
    const auto carrier = std::find_if(changes.cbegin(), changes.cend(),
                                      [](const auto &piece) { return piece.req_message_id.has_value(); });
    // The flag is set before the save is queued, so a further step that arrives in between does
    // not queue a second one.
    if (carrier != changes.cend() && !stream->questionIdStored) {
        stream->questionIdStored = true;
        const QString reqMessageId = *carrier->req_message_id;
        ManagedObjectContext *view = m_store->viewContext();
        // The question is looked up when the work runs; if it has been deleted, the id is dropped.
        view->perform([view = QPointer(view), question = stream->question, reqMessageId] {
            if (!view)
                return;
            if (auto *asked = question.isValid() ? view->object<AIDataChatMessage>(question) : nullptr)
                asked->setMessageId(reqMessageId);
            view->saveData();
        });
    }
    // The published answers share the texts about to grow; let go of them first, so that the texts grow in
    // place instead of being copied whole on every step.
    m_messages.reset();
    // Becomes true when an answer ends or fails for the first time in this step. One that was
    // already done and reports done again does not count, so it asks for no further save.
    bool finishesOrFails = false;
    QList<AIChatMessage> &values = stream->values;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const AINetwork::CompletionText::ResultTextModel &change = changes.at(i);
        // A slot seen for the first time starts a new answer. With one answer held and two
        // changes, i = 0 grows the first and i = 1 equals the size and appends the second. Each
        // append raises the size by one, so i never passes it.
        if (i == values.size()) {
            values.append(chatMessage(change, stream->sessionId));
            finishesOrFails = finishesOrFails || change.done || change.error;
            continue;
        }
        finishesOrFails =
            finishesOrFails || (change.done && !values.at(i).done()) || (change.error && !values.at(i).error);
        // The old value is moved out and the grown one put in its place, so that the text has a
        // single holder while it grows.
        values[i] = grown(std::move(values[i]), change, stream->sessionId);
    }
    setMessages(values);
    saveAnswers(stream, finishesOrFails);
}

void AIChatManage::saveAnswers(const std::shared_ptr<AnswerStream> &stream, bool finishesOrFails)
{
    // The throttle gives three kinds of result: nullopt means nothing to do for this step, 0 means
    // hand over now, and a positive number such as 200 means try again after that many
    // milliseconds.
    const std::optional<int> delayMs = stream->throttle.update(m_clock.elapsed(), finishesOrFails);
    if (!delayMs)
        return;
    if (*delayMs == 0) {
        handToWriter(*stream);
        return;
    }
    // waitOver() decides at the end of the delay whether the save still takes place. The writer
    // then gets the values of that moment, including steps that arrived during the wait.
    m_scheduler(*delayMs, [self = QPointer(this), stream] {
        if (self && stream->throttle.waitOver())
            self->handToWriter(*stream);
    });
}

void AIChatManage::handToWriter(AnswerStream &stream)
{
    // Tells the throttle when a hand-over took place, on the same clock that update() gets.
    stream.throttle.saved(m_clock.elapsed());
    ChatAnswerWriter::submit(stream.writer, stream.values);
}

void AIChatManage::finishSession(const QString &sessionId)
{
    // Drops all entries of the session along with its cancel closures, so it no longer counts as
    // busy.
    m_currentSessions.removeAll(sessionId);
    m_cancelBlocks.remove(sessionId);
}

void AIChatManage::removeOneSession(const QString &sessionId)
{
    // Takes off a single entry, so that another send in the same session stays listed.
    m_currentSessions.removeOne(sessionId);
}

// --- Stop, answer again, local answers
// ----------------------------------------------------------------

void AIChatManage::stopGenerating(AIDataChatSession *session)
{
    if (!session)
        return;
    const QString sessionId = session->id();
    // A copy of the list, so a cancel call that leads back into the engine cannot change what the
    // loop walks over.
    const QList<std::function<void()>> cancels = m_cancelBlocks.value(sessionId);
    for (const std::function<void()> &cancel : cancels)
        cancelAnswer(cancel, session);
    // The entries in m_currentSessions are left alone here; finishSession() removes them.
    m_cancelBlocks.remove(sessionId);
    session->setChatStatus(ChatStatus::none);
}

void AIChatManage::cancelAnswer(const std::function<void()> &cancel, AIDataChatSession *session)
{
    // Looks for the receiving message before cancel() runs, because cancelling may change its
    // status. The report needs such a message and a cid that is not empty; the cancel itself
    // happens in either case.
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
    cancel();
}

void AIChatManage::reAnswer(const Send &request, bool search, bool reAnswerFlag)
{
    // Answering again needs the existing question as well as the session; without either nothing
    // is recorded.
    if (!request.searchObj || !request.session)
        return;
    record(request);
    StreamOptions options;
    options.search = search;
    // With reAnswerFlag the request names the message to answer again and leaves the history
    // unfiltered. Without it the filter is the opposite of the search flag: search on gives no
    // filter, search off gives the filter.
    if (reAnswerFlag) {
        options.filterSearchHistory = false;
        options.reAnswerMessageId = request.searchObj->messageId();
    } else {
        options.filterSearchHistory = !search;
    }
    const PendingSend waiting = pending(request);
    m_store->viewContext()->perform([self = QPointer(this), waiting, options] {
        if (self)
            self->storeReAnswer(waiting, options);
    });
}

// Follows the order of storeSend() but inserts no question. If the question was deleted in the
// meantime, the answers belong to the session alone and the stream starts with an invalid question
// id.
void AIChatManage::storeReAnswer(PendingSend pending, StreamOptions options)
{
    if (!reload(pending))
        return;
    AIDataChatSession *session = pending.request.session;
    AIDataChatMessage *question = pending.request.searchObj;
    beginTurn(session);
    session->setChatStatus(ChatStatus::receiving);
    const AnswerMap answers = addWaitingAnswers(session, question, pending.request.chatRecipient);
    // The waiting answers are saved before the start is scheduled, so the rows that the stream
    // fills are stored by then.
    m_store->viewContext()->saveData();
    scheduleStart(pending, question ? question->objectID() : ObjectId(), answers, options);
}

void AIChatManage::postLocalAnswer(const Send &request)
{
    AIDataChatSession *session = request.session;
    if (!session)
        return;
    ManagedObjectContext *view = m_store->viewContext();
    AIDataChatMessage *answer = newMessage(view, ChatSourceObj::SourceType::other);
    // The row is first stored empty and waiting; completeLocalAnswer() fills in the text on a
    // later turn of the event loop.
    answer->setChatStatus(ChatStatus::waitReceive);
    answer->setMessage(QString());
    answer->setMessageFormat(1);
    session->addMessagesObject(answer);
    if (!session->nameEdited()) {
        // The answer is a JSON object made by the chat page; its greeting names the
        // chat.
        const QJsonValue greeting =
            QJsonDocument::fromJson(request.text.toUtf8()).object().value(QStringLiteral("greeting"));
        // A text that is not a JSON object, or whose greeting is missing or not a string, leaves
        // the name unchanged. For {"greeting":"Hi"} the session is named Hi.
        if (greeting.isString())
            session->setName(greeting.toString());
    }
    const QString sessionId = session->id();
    // Listed as busy until the answer is complete; otherwise failPendingAnswers() could mark the
    // waiting row as failed in between.
    m_currentSessions.append(sessionId);
    view->saveData();
    // A delay of 0 still goes through the scheduler. The closure takes ids, since both rows can be
    // deleted before it runs.
    m_scheduler(0, [self = QPointer(this), answerId = answer->objectID(), sessionObject = session->objectID(),
                    sessionId, text = request.text] {
        if (self)
            self->completeLocalAnswer(answerId, sessionObject, sessionId, text);
    });
}

void AIChatManage::completeLocalAnswer(ObjectId answerId, ObjectId sessionObject, const QString &sessionId,
                                       const QString &text)
{
    ManagedObjectContext *view = m_store->viewContext();
    // The answer and the session are looked up separately, so one is still completed when the
    // other is gone. The busy entry is removed in either case.
    if (auto *answer = view->object<AIDataChatMessage>(answerId)) {
        answer->setMessage(text);
        answer->setChatStatus(ChatStatus::receiveComplete);
    }
    if (auto *session = view->object<AIDataChatSession>(sessionObject))
        session->setChatStatus(ChatStatus::none);
    view->saveData();
    m_currentSessions.removeAll(sessionId);
}

void AIChatManage::failPendingAnswers(AIDataChatSession *session)
{
    // A listed session still has work under way that will fill its answers. In an unlisted one,
    // nothing in this engine will complete a waiting row any more.
    if (!session || m_currentSessions.contains(session->id()))
        return;
    for (AIDataChatMessage *message : session->messages()) {
        const QString status = ChatStatus::read(message->chatStatus());
        // Nothing arrived for this answer, so an error text takes the place of the missing one.
        // Rows that are neither waiting nor receiving stay as they are.
        if (status == ChatStatus::waitReceive) {
            message->setChatStatus(ChatStatus::none);
            message->setIsError(true);
            message->setMessage(tr("Something went wrong, please try again"));
        } else if (status == ChatStatus::receiving) {
            // Cut off when the program stopped: the text so far stays, complete as it
            // is.
            message->setChatStatus(ChatStatus::receiveComplete);
        }
    }
    // A session left busy by a program that stopped mid-answer is idle again.
    if (session->chatStatus() == ChatStatus::sending || session->chatStatus() == ChatStatus::receiving)
        session->setChatStatus(ChatStatus::none);
}
