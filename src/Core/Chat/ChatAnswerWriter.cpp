/*
 * Moves snapshots of running answers from any thread into stored messages on the write queue.
 * `submit` parks the newest snapshot in `m_waiting`, the one member guarded by the mutex, and a
 * queued task hands it to `writeStreamResult`. That finds each piece's stored message by model
 * name in `m_answers`, updates the session and its recipient, reports the end and saves once for
 * the whole update. The context is created and used on the write queue.
 */
#include "Core/Chat/ChatAnswerWriter.h"

#include "Foundation/SerialQueue.h"
#include "Core/Chat/ChatLog.h"
#include "Core/Chat/ChatStatus.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Service/Pipeline/ServerErrorCode.h"
#include "Service/Stream/StreamErrorText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace {
// The snippets as JSON text; an absent list gives "null".
QString snippetsText(const std::optional<AIChatMessage::SearchSnippets> &snippets)
{
    if (!snippets)
        return QStringLiteral("null");
    // A list that is present but empty gives "[]", so the stored text still tells it from an
    // absent one.
    QJsonArray array;
    for (const QMap<QString, QString> &snippet : *snippets) {
        QJsonObject object;
        for (auto it = snippet.cbegin(); it != snippet.cend(); ++it)
            object.insert(it.key(), it.value());
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString errorText(const AINetwork::StreamError &error)
{
    return StreamErrorText::message(error);
}

// What a finished answer that never got text nor error shows (a group member left silent by a stop): the
// stream's own "processing failed", as it stands; no failure of the service.
const AINetwork::StreamError kSilentAnswer{QStringLiteral("processing failed"), -200};
QString silentAnswerText()
{
    return serverErrorMessage(ServiceError{kSilentAnswer.domain, kSilentAnswer.code});
}
} // namespace

std::shared_ptr<ChatAnswerWriter> ChatAnswerWriter::make(PersistenceController *store, SerialQueue *queue,
                                                         ObjectId session, QString sessionId,
                                                         QHash<QString, ObjectId> answers, Finished finished,
                                                         SaveFailed saveFailed)
{
    // The constructor is private, so `std::make_shared` could not reach it; the custom deleter
    // needs a separate allocation anyway.
    auto *writer = new ChatAnswerWriter(store, queue, session, std::move(sessionId), std::move(answers),
                                        std::move(finished), std::move(saveFailed));
    // The context belongs to the write queue's thread: delete it there.
    return std::shared_ptr<ChatAnswerWriter>(writer, [](ChatAnswerWriter *w) {
        // The last owner may let go on any thread. Off the queue, the deletion is posted to it; on
        // the queue, or once the queue is gone and the `QPointer` is null, the writer is deleted
        // in place.
        if (w->m_queue && !w->m_queue->isCurrent())
            w->m_queue->post([w] { delete w; });
        else
            delete w;
    });
}

ChatAnswerWriter::ChatAnswerWriter(PersistenceController *store, SerialQueue *queue, ObjectId session,
                                   QString sessionId, QHash<QString, ObjectId> answers, Finished finished,
                                   SaveFailed saveFailed)
    : m_store(store)
    , m_queue(queue)
    , m_session(session)
    , m_sessionId(std::move(sessionId))
    , m_answers(std::move(answers))
    , m_finished(std::move(finished))
    , m_saveFailed(std::move(saveFailed))
{}

ChatAnswerWriter::~ChatAnswerWriter() = default;

qint16 ChatAnswerWriter::storedErrorCode(int code)
{
    // Without the clamp the cast would wrap: 40000 would be stored as -25536, while clamped it
    // becomes 32767. A code in range, such as -200, stays as it is.
    return qint16(
        std::clamp<int>(code, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

void ChatAnswerWriter::submit(const std::shared_ptr<ChatAnswerWriter> &writer, QList<AIChatMessage> values)
{
    {
        QMutexLocker lock(&writer->m_mutex);
        // Read before the new value goes in: if one was already waiting, its task is still to run
        // and will take the newer value. Three updates that arrive before the queue gets to work
        // make one task, which writes the third.
        const bool queued = writer->m_waiting.has_value();
        writer->m_waiting = std::move(values);
        if (queued)
            return;
    }
    if (!writer->m_queue)
        return;
    // The task holds a shared pointer, so the writer outlives its last outside owner until this
    // update is written.
    writer->m_queue->post([writer] {
        std::optional<QList<AIChatMessage>> waiting;
        {
            QMutexLocker lock(&writer->m_mutex);
            // The swap empties `m_waiting`, so the next `submit` posts a new task. Writing happens
            // after the lock is released, so a slow store does not hold up the thread that
            // delivers updates.
            waiting.swap(writer->m_waiting);
        }
        if (waiting)
            writer->writeStreamResult(std::move(*waiting));
    });
}

ManagedObjectContext *ChatAnswerWriter::context()
{
    // Made at the first write and not in the constructor, because the writer may be constructed on
    // another thread than the one its context must live on.
    if (!m_context)
        m_context = m_store->newBackgroundContext();
    return m_context.get();
}

void ChatAnswerWriter::writeStreamResult(QList<AIChatMessage> values)
{
    // True for an empty list as well, so an update without pieces ends the session's run.
    const bool allDone =
        std::all_of(values.cbegin(), values.cend(), [](const AIChatMessage &value) { return value.done(); });
    auto *session = context()->object<AIDataChatSession>(m_session);
    if (!session) {
        qCWarning(lcChat) << "answer update dropped: the session cannot be loaded";
        // The session still has to leave the running list, or it stays busy for the
        // whole run.
        if (allDone && m_finished)
            m_finished(m_sessionId);
        return;
    }
    for (AIChatMessage &value : values) {
        // Pieces are matched by model name; one without a name, or with a name this request did
        // not expect, is skipped.
        if (!value.chatModel)
            continue;
        const auto answer = m_answers.constFind(*value.chatModel);
        if (answer != m_answers.constEnd())
            applyStreamMessage(session, *answer, value);
    }
    AIDataContact *recipient = session->chatRecipient();
    // The newest conversation id of the update: in a group, the last model may
    // not have answered yet.
    for (auto value = values.crbegin(); value != values.crend(); ++value) {
        if (!value->chatId.value_or(QString()).isEmpty()) {
            session->setMyAipCid(*value->chatId);
            break;
        }
    }
    // The recipient's preview follows the last piece alone; while that is empty, the earlier
    // preview stays.
    if (!values.isEmpty() && !values.constLast().text.isEmpty() && recipient)
        recipient->setRecentChatText(values.constLast().text);
    if (allDone) {
        // The times and the idle status are set with the final update only, so pieces that stream
        // in do not keep changing them.
        if (recipient)
            recipient->setRecentChatTime(Store::now());
        session->setModifyTime(Store::now());
        session->setChatStatus(ChatStatus::none);
        // This runs before the save below, so the callback must not expect the final text to be in
        // the store yet.
        if (m_finished)
            m_finished(m_sessionId);
    }
    StoreError failure;
    // A failed save with no changes left in the context lost nothing and is not reported.
    if (!context()->saveData(&failure) && context()->hasChanges() && m_saveFailed)
        m_saveFailed(failure);
}

void ChatAnswerWriter::applyStreamMessage(AIDataChatSession *session, const ObjectId &answerId,
                                          AIChatMessage &value)
{
    if (auto *answer = context()->object<AIDataChatMessage>(answerId))
        applyToAnswer(answer, value);
    else
        insertAnswer(session, value);
    value.isUse = true;
}

// An update takes one of three ways: text replaces the message, with a failure after it if there
// is one; a failure without text is added to what is stored; a silent end gets a fixed failure
// text.
void ChatAnswerWriter::applyToAnswer(AIDataChatMessage *answer, const AIChatMessage &value)
{
    // Set first, because the ways without text below do not touch the status.
    if (value.done())
        answer->setChatStatus(ChatStatus::receiveComplete);
    // Kept so that a stop report can name the answer.
    if (value.serviceMessageId && answer->messageId().isEmpty())
        answer->setMessageId(*value.serviceMessageId);
    // The first keywords stay, and the snippets are stored with them; later updates leave both
    // alone.
    if (value.searchKeywords && answer->searchKeywords().isEmpty()) {
        answer->setSearchKeywords(*value.searchKeywords);
        answer->setSearchSnippets(snippetsText(value.searchSnippets));
    }
    if (!value.text.isEmpty()) {
        answer->setChatStatus(value.done() ? ChatStatus::receiveComplete : ChatStatus::receiving);
        answer->setMessage(value.text);
        // An answer cut off by a failure keeps its text and shows the failure after it. Every update
        // holds the whole text, so the failure is appended once.
        if (value.error) {
            answer->setIsError(true);
            answer->setErrorType(storedErrorCode(value.error->code));
            answer->setMessage(value.text + QLatin1Char('\r') + errorText(*value.error));
        }
        return;
    }
    std::optional<AINetwork::StreamError> error = value.error;
    // Judged by the stored message too: an answer that already shows text and ends with an empty
    // piece is simply complete.
    const bool silent = !error && value.done() && answer->message().isEmpty();
    if (silent)
        error = kSilentAnswer;
    if (!error)
        return;
    const QString text = silent ? silentAnswerText() : errorText(*error);
    const QString stored = answer->message();
    // Here the stored message is the base, so a repeated update would add the failure again.
    // Stored "Hi" with the failure "Busy" becomes "Hi", a carriage return and "Busy"; the next
    // update finds "Busy" in it and stops.
    if (!stored.isEmpty() && stored.contains(text))
        return;
    answer->setIsError(true);
    answer->setErrorType(storedErrorCode(error->code));
    answer->setMessage(stored.isEmpty() ? text : stored + QLatin1Char('\r') + text);
}

// Used when the answer's id no longer loads a message. The new one is filled from the piece alone,
// with its text and failure joined as in `applyToAnswer`.
void ChatAnswerWriter::insertAnswer(AIDataChatSession *session, const AIChatMessage &value)
{
    auto *answer = context()->insert<AIDataChatMessage>();
    if (value.error) {
        const QString text = errorText(*value.error);
        answer->setMessage(value.text.isEmpty() ? text : value.text + QLatin1Char('\r') + text);
        answer->setIsError(true);
        answer->setErrorType(storedErrorCode(value.error->code));
    } else {
        answer->setMessage(value.text);
    }
    answer->setChatStatus(value.done() ? ChatStatus::receiveComplete : ChatStatus::receiving);
    // The service's id is kept when the piece has one. The store's own id, set next, is a fresh
    // one in either case.
    answer->setMessageId(value.messageId.value_or(Store::newUuid()));
    answer->setId(Store::newUuid());
    answer->setCreationTime(Store::now());
    answer->setSupportApiType(SupportApiObj(SupportApiObj::SupportApiType::defaultApi));
    answer->setSourceType(ChatSourceObj(ChatSourceObj::SourceType::other));
    if (AIDataContact *recipient = session->chatRecipient())
        answer->setRelatedRecipient(recipient->defaultRobot());
    if (value.searchKeywords)
        answer->setSearchKeywords(*value.searchKeywords);
    session->addMessagesObject(answer);
}
