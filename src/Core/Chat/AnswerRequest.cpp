/*
 * Carries one request through its wait for a later turn and through the streaming of its answers.
 * The constructor records the send's store objects as ids, and reload() swaps the pointers in
 * `send` for newly loaded ones. While the stream runs, takeQuestionId() hands out the question's
 * service id once, and grow() merges each step into m_values by list position, reporting when an
 * answer newly finishes or fails.
 */
#include "Core/Chat/AnswerRequest.h"

#include "Core/Chat/ChatAnswerWriter.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Service/Stream/CompletionStream.h"

#include <algorithm>

using AINetwork::CompletionText::ResultTextModel;

namespace {
AIChatMessage chatMessage(const ResultTextModel &piece, const QString &sessionId,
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
AIChatMessage grown(AIChatMessage &&previous, const ResultTextModel &change, const QString &sessionId)
{
    QString text = std::move(previous.text);
    text.append(change.text);
    // The old uuid is passed on so that the answer stays equal to its earlier state. Apart from
    // uuid and text, everything comes from this step alone.
    AIChatMessage next = chatMessage(change, sessionId, previous.uuid());
    next.text = std::move(text);
    return next;
}

template <typename T> T *loaded(ManagedObjectContext *view, const ObjectId &id)
{
    return id.isValid() ? view->object<T>(id) : nullptr;
}
} // namespace

// The session must not be null, since its ids are read here; null recipients are skipped.
AnswerRequest::AnswerRequest(const ChatSend &request, Turn kind)
    : send(request)
    , turn(kind)
    , sessionId(request.session->id())
    , m_session(request.session->objectID())
{
    for (AIDataChatPeople *recipient : request.chatRecipient) {
        if (recipient)
            m_recipients.append(recipient->objectID());
    }
    if (request.searchObj)
        m_searchObj = request.searchObj->objectID();
    if (request.prompt)
        m_prompt = request.prompt->objectID();
}

AnswerRequest::~AnswerRequest() = default;

bool AnswerRequest::reload(ManagedObjectContext *view)
{
    send.session = view->object<AIDataChatSession>(m_session);
    send.chatRecipient.clear();
    // A recipient that can't be loaded is dropped, so the list may shrink; only a missing session
    // makes the result false.
    for (const ObjectId &id : std::as_const(m_recipients)) {
        if (auto *recipient = view->object<AIDataChatPeople>(id))
            send.chatRecipient.append(recipient);
    }
    send.searchObj = loaded<AIDataChatMessage>(view, m_searchObj);
    send.prompt = loaded<AIPrompt>(view, m_prompt);
    return send.session != nullptr;
}

void AnswerRequest::cancel()
{
    if (stream)
        stream->cancel();
}

std::optional<QString> AnswerRequest::takeQuestionId(const QList<ResultTextModel> &changes)
{
    if (m_questionIdTaken)
        return std::nullopt;
    // The slots come in no particular order.
    const auto carrier = std::find_if(changes.cbegin(), changes.cend(), [](const ResultTextModel &piece) {
        return piece.req_message_id.has_value();
    });
    if (carrier == changes.cend())
        return std::nullopt;
    // Set only once an id was found, so updates without one leave the question open for a later
    // update.
    m_questionIdTaken = true;
    return carrier->req_message_id;
}

bool AnswerRequest::grow(const QList<ResultTextModel> &changes)
{
    bool finishesOrFails = false;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const ResultTextModel &change = changes.at(i);
        // The index is the answer's slot: with two values held, a change at index 2 appends a
        // third. Earlier passes fill every lower slot, so the index never exceeds the size.
        if (i == m_values.size()) {
            m_values.append(chatMessage(change, sessionId));
            finishesOrFails = finishesOrFails || change.done || change.error;
            continue;
        }
        // Compares with the state before this step, so it must run before the slot is replaced. A
        // slot that was already done and repeats it does not report again.
        finishesOrFails = finishesOrFails || (change.done && !m_values.at(i).done()) ||
                          (change.error && !m_values.at(i).error);
        m_values[i] = grown(std::move(m_values[i]), change, sessionId);
    }
    return finishesOrFails;
}
