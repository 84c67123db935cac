/*
 * Turns the bytes of a streamed reply into one growing answer per model. feed buffers bytes and
 * cuts them at blank lines, readEvents sorts the complete events into answer pieces, keyword
 * records, end marker or error reply, and applyPiece merges each piece into its model's slot.
 * finish handles what is left in the buffer and marks every slot done, so it has to be the last
 * call. The slots, the buffer and m_done carry over from one step to the next; the Update returned
 * holds only what that step produced.
 */
#include "App/Network/Stream/StreamParser.h"

#include "App/Network/Stream/StreamJson.h"
#include "App/Network/Stream/StreamMessages.h"

#include "App/Network/Stream/StreamLog.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace AINetwork {

using CompletionText::ResultModel;
using CompletionText::ResultSearchKeywordsModel;
using CompletionText::ResultTextModel;

namespace {
const QString kBrokenText = QStringLiteral("...");
constexpr int kNoCode = -200;
constexpr int kLoginRequiredCode = 608;

QJsonDocument parseJson(QByteArrayView bytes)
{
    // fromRawData wraps the bytes without copying them, so they must stay alive and unchanged
    // during the parse.
    return QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

// The "data" object of a reply envelope with an integer "code", a string "msg" and an object "data".
std::optional<QJsonObject> envelopeData(const QJsonDocument &document)
{
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject envelope = document.object();
    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (!StreamJson::integer(envelope.value(QLatin1String("code"))) ||
        !envelope.value(QLatin1String("msg")).isString() || !data.isObject())
        return std::nullopt;
    return data.toObject();
}

// A keyword record is told from an answer piece by its members, never by the text it carries.
bool isKeywordRecord(const QJsonObject &data)
{
    return data.contains(QLatin1String("search_keywords")) && !data.contains(QLatin1String("text"));
}

StreamError errorFor(std::optional<int> code, const std::optional<QString> &msg)
{
    // Code 608 replaces the service's own message with the login text. Otherwise a missing message
    // becomes "..." and a missing code becomes -200.
    if (code == kLoginRequiredCode)
        return {loginRequiredMessage(), kLoginRequiredCode};
    return {msg.value_or(kBrokenText), code.value_or(kNoCode)};
}
} // namespace

StreamParser::StreamParser(const QStringList &models)
{
    for (const QString &model : models) {
        // A repeated model id is skipped: "a", "b", "a" gives two slots, so slotFor has one match
        // for each id.
        if (slotFor(model))
            continue;
        ResultTextModel slot;
        slot.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        slot.chat_model = model;
        m_slots.append(slot);
    }
}

StreamParser::Update StreamParser::feed(QByteArrayView bytes)
{
    // A chunk with nothing in it, while no event is pending, is read as one empty event.
    if (bytes.isEmpty() && m_buffer.isEmpty())
        return readEvents(bytes, {bytes});

    m_buffer.append(bytes);
    const QByteArrayView buffer(m_buffer);
    QList<QByteArrayView> events;
    qsizetype start = 0;
    // The first search resumes at m_scanFrom instead of rescanning a long unfinished event; later
    // searches start right after the separator just found. If one chunk ends in "\n" and the next
    // begins with "\n", the search starts on that first "\n" and finds the pair.
    for (qsizetype pos = buffer.indexOf("\n\n", m_scanFrom); pos >= 0; pos = buffer.indexOf("\n\n", start)) {
        events.append(buffer.sliced(start, pos - start));
        start = pos + 2;
    }
    Update update;
    if (!events.isEmpty())
        update = readEvents(buffer.first(start), events);
    // The events are views into m_buffer, so the consumed bytes may be removed only after
    // readEvents has returned.
    m_buffer.remove(0, start);
    // The last byte kept may be the first half of a separator.
    m_scanFrom = qMax<qsizetype>(0, m_buffer.size() - 1);
    return update;
}

StreamParser::Update StreamParser::readEvents(QByteArrayView text, const QList<QByteArrayView> &events)
{
    Update update;
    // Pieces are collected first and applied after the loop. An end marker anywhere in the chunk
    // has then already set m_done, so every slot that gets a piece from this chunk is also marked
    // done.
    QList<ResultModel> pieces;
    bool keywordSeen = false;
    bool anyPayload = false;
    bool lastPayloadEndsStream = false;
    QByteArrayView firstPayload;

    for (const QByteArrayView event : events) {
        const qsizetype colon = event.indexOf(':');
        if (colon < 0)
            continue;
        // The event's name is not looked at; one space after the colon is allowed.
        QByteArrayView payload = event.sliced(colon + 1);
        if (payload.startsWith(' '))
            payload = payload.sliced(1);

        if (payload.startsWith("[DONE]")) {
            m_done = true;
        } else if (const std::optional<QJsonObject> data = envelopeData(parseJson(payload))) {
            if (isKeywordRecord(*data)) {
                if (const auto record = ResultSearchKeywordsModel::fromJson(*data)) {
                    keywordSeen = true;
                    if (ResultTextModel *slot = slotFor(record->chat_model.value_or(QString())))
                        slot->searchKeywordsModel = record;
                    // A decoded keyword record skips the payload bookkeeping below, so it is not
                    // taken for an error reply. One that fails to decode falls through and counts
                    // as an ordinary payload.
                    continue;
                }
            } else if (const auto piece = ResultModel::fromJson(*data)) {
                pieces.append(*piece);
            }
        }
        if (!anyPayload)
            firstPayload = payload;
        anyPayload = true;
        lastPayloadEndsStream = payload.startsWith("[DONE]");
    }

    // The order of these exits ranks the outcomes: with at least one answer piece, other payloads
    // in the same chunk are not examined as errors.
    if (!pieces.isEmpty()) {
        for (const ResultModel &piece : std::as_const(pieces))
            applyPiece(piece, update);
        update.notify = true;
        return update;
    }
    if (keywordSeen) {
        update.notify = true;
        return update;
    }
    // A chunk that ends with the end marker and brought no piece or keyword record changes no
    // answer, so it does not notify; finish does.
    if (anyPayload && lastPayloadEndsStream)
        return update;
    if (!anyPayload) {
        qCDebug(lcStream) << "stream chunk without events," << text.size() << "bytes";
        failAll({kBrokenText, kNoCode});
        update.notify = true;
        return update;
    }

    // An error reply, as an event or as a bare JSON object in place of the events.
    auto meaningful = [](const QJsonDocument &document) {
        return (document.isObject() && !document.object().isEmpty()) ||
               (document.isArray() && !document.array().isEmpty());
    };
    // The first payload is tried before the whole text because a bare object also contains a
    // colon. For {"code":608,"msg":"x"} the payload starts at 608 and does not parse, so the whole
    // text is parsed instead and yields code 608.
    QJsonDocument document = parseJson(firstPayload);
    if (!meaningful(document))
        document = parseJson(text);
    const QJsonObject reply = document.object();
    const std::optional<int> code = StreamJson::integer(reply.value(QLatin1String("code")));
    const QJsonValue msg = reply.value(QLatin1String("msg"));
    const StreamError error = errorFor(code, msg.isString() ? std::optional(msg.toString()) : std::nullopt);
    qCDebug(lcStream) << "stream error reply, code" << error.code;
    // A reply without an integer code is reported here as 0, while the slots' error carries -200.
    update.serviceCodes.append(code.value_or(0));
    failAll(error);
    update.notify = true;
    return update;
}

void StreamParser::applyPiece(const ResultModel &piece, Update &update)
{
    if (!piece.chat_model) {
        qCDebug(lcStream) << "stream piece without a chat model";
        return;
    }
    ResultTextModel *slot = slotFor(*piece.chat_model);
    // The done flag is set before the error and cid checks, so a piece that brings no text can
    // still complete its answer.
    if (slot && (m_done || piece.done.value_or(false)))
        slot->done = true;

    if (piece.code.value_or(0) != 0) {
        qCDebug(lcStream) << "stream error piece, code" << *piece.code;
        if (slot) {
            slot->error = errorFor(piece.code, piece.msg);
            slot->done = true;
        }
        // The code is reported even when the piece's model has no slot.
        update.serviceCodes.append(*piece.code);
        return;
    }
    if (!piece.cid || !slot)
        return;
    // The first cid is kept, whereas the message ids below are overwritten by each accepted piece,
    // even with an absent value. Text is appended, never replaced.
    if (slot->cid.isEmpty())
        slot->cid = *piece.cid;
    if (piece.text)
        slot->text.append(*piece.text);
    slot->req_message_id = piece.req_message_id;
    slot->message_id = piece.message_id;
    // A good piece clears an error left by an earlier step, such as an empty chunk.
    slot->error.reset();
}

StreamParser::Update StreamParser::finish(const End &end)
{
    Update update;
    std::optional<StreamError> cutOff;
    // Only these two kinds count as a cut-off from the start. A normal end becomes one below if
    // the buffer holds a partial event; cancellation and failed preparation do not.
    if (end.kind == End::Kind::ConnectionFailed || end.kind == End::Kind::SessionInvalidated)
        cutOff = endError(end);
    const QByteArrayView rest(m_buffer);
    if (end.kind == End::Kind::Finished && !rest.trimmed().isEmpty()) {
        // The reply ended without a separator after its last event. A whole event or a bare error reply is
        // read as the last chunk; anything else is an event cut off by a connection that closed early.
        if (isCompleteReply(rest))
            update = readEvents(rest, {rest});
        else
            cutOff = StreamError{kBrokenText, kNoCode};
    }
    // The leftover is a view into m_buffer, so clearing has to wait until it has been read.
    m_buffer.clear();
    m_scanFrom = 0;

    const bool received = std::any_of(m_slots.cbegin(), m_slots.cend(), [](const ResultTextModel &slot) {
        return !slot.text.isEmpty() || slot.error.has_value();
    });
    // With neither an end marker nor any text or error, every slot gets the reason for the end.
    // Once the marker was seen, empty answers simply become done without an error.
    if (!m_done && !received) {
        failAll(cutOff.value_or(endError(end)));
    } else {
        // A cut-off stream must not look complete: the answers still coming get the failure. A cancel is a
        // clean stop.
        for (ResultTextModel &slot : m_slots) {
            if (cutOff && !m_done && !slot.done)
                slot.error = cutOff;
            slot.done = true;
        }
    }
    update.notify = true;
    return update;
}

bool StreamParser::isCompleteReply(QByteArrayView text)
{
    // A bare JSON reply is tested first, since the colon inside it would otherwise be taken for
    // the one after an event name.
    const QJsonDocument whole = parseJson(text);
    if (whole.isObject() || whole.isArray())
        return true;
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return false;
    QByteArrayView payload = text.sliced(colon + 1);
    if (payload.startsWith(' '))
        payload = payload.sliced(1);
    return payload.startsWith("[DONE]") || envelopeData(parseJson(payload)).has_value();
}

StreamError StreamParser::endError(const End &end)
{
    switch (end.kind) {
    case End::Kind::Finished:
        return {QStringLiteral("processing failed"), kNoCode};
    case End::Kind::Cancelled:
        return {QStringLiteral("Request explicitly cancelled."), end.code};
    case End::Kind::ConnectionFailed:
        return {end.description, end.code};
    case End::Kind::SessionInvalidated:
        // Only a null description selects the fixed text; an empty but non-null one is passed on
        // with its code.
        if (end.description.isNull())
            return {QStringLiteral("session Invalidated"), kNoCode};
        return {end.description, end.code};
    case End::Kind::PreparationFailed: {
        // Keeps what follows the last "error:", whose length is 6. "token error: expired" becomes
        // " expired", with the space kept.
        const qsizetype marker = end.description.lastIndexOf(QLatin1String("error:"));
        return {marker < 0 ? end.description : end.description.mid(marker + 6), end.code};
    }
    }
    return {QStringLiteral("processing failed"), kNoCode};
}

void StreamParser::failAll(const StreamError &error)
{
    for (ResultTextModel &slot : m_slots) {
        slot.error = error;
        slot.done = true;
    }
}

// Returns a pointer into m_slots, or null for an unknown model. It stays usable while the list
// does not grow, and only the constructor appends.
ResultTextModel *StreamParser::slotFor(const QString &model)
{
    for (ResultTextModel &slot : m_slots) {
        if (slot.chat_model == model)
            return &slot;
    }
    return nullptr;
}

} // namespace AINetwork
