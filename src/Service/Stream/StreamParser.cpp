#include "Service/Stream/StreamParser.h"

#include "Service/NetworkLog.h"
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/Stream/StreamJson.h"
#include "Service/Stream/StreamMessages.h"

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
    return QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

// The "data" object of a reply envelope with the code 0, a string "msg" and an object "data". An envelope
// with any other code is an error reply, whatever its "data" holds.
std::optional<QJsonObject> envelopeData(const QJsonDocument &document)
{
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject envelope = document.object();
    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (StreamJson::integer(envelope.value(QLatin1String("code"))) != 0 ||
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
    if (code == kLoginRequiredCode)
        return {loginRequiredMessage(), kLoginRequiredCode};
    return {msg.value_or(kBrokenText), code.value_or(kNoCode)};
}

// The payload of an event: everything after its first colon, less one space. Null without a colon.
QByteArrayView payloadOf(QByteArrayView event)
{
    const qsizetype colon = event.indexOf(':');
    if (colon < 0)
        return {};
    QByteArrayView payload = event.sliced(colon + 1);
    if (payload.startsWith(' '))
        payload = payload.sliced(1);
    return payload;
}

qsizetype lineEnd(const QByteArray &buffer, qsizetype from)
{
    const char *data = buffer.constData();
    for (qsizetype i = from; i < buffer.size(); ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    }
    return -1;
}
} // namespace

StreamParser::StreamParser(const QStringList &models, const Limits &limits)
    : m_limits(limits)
{
    for (const QString &model : models) {
        if (slotFor(model))
            continue;
        ResultTextModel slot;
        slot.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        slot.chat_model = model;
        m_slots.append(slot);
        m_handedText.append(0);
        m_textFull.append(false);
    }
}

QList<ResultTextModel> StreamParser::takeChanges()
{
    QList<ResultTextModel> changes;
    changes.reserve(m_slots.size());
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        const ResultTextModel &slot = m_slots.at(i);
        ResultTextModel change = slot;
        // A new string, never one shared with the slot, whose next append would then copy it whole.
        change.text =
            QString(slot.text.constData() + m_handedText.at(i), slot.text.size() - m_handedText.at(i));
        m_handedText[i] = slot.text.size();
        changes.append(change);
    }
    return changes;
}

void StreamParser::applyChanges(QList<ResultTextModel> &answers, const QList<ResultTextModel> &changes)
{
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (i == answers.size()) {
            answers.append(changes.at(i));
            continue;
        }
        QString text = std::move(answers[i].text);
        text.append(changes.at(i).text);
        answers[i] = changes.at(i);
        answers[i].text = std::move(text);
    }
}

StreamParser::Update StreamParser::feed(QByteArrayView bytes)
{
    Update update;
    if (m_overflowed)
        return update;
    m_received += bytes.size();
    if (m_received > m_limits.maxAnswer) {
        overflow(update);
        return update;
    }
    m_buffer.append(bytes.data(), bytes.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = lineEnd(m_buffer, qMax(start, m_scanFrom));
        if (end < 0) {
            m_scanFrom = m_buffer.size();
            break;
        }
        // A carriage return at the end may be the first half of CR LF.
        if (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size()) {
            m_scanFrom = end;
            break;
        }
        takeLine(QByteArrayView(m_buffer).sliced(start, end - start), update);
        // The last open answer may have reached its text limit.
        if (m_overflowed)
            return update;
        if (m_event.size() > m_limits.maxEvent) {
            overflow(update);
            return update;
        }
        start = end + (m_buffer.at(end) == '\r' && m_buffer.at(end + 1) == '\n' ? 2 : 1);
    }
    m_buffer.remove(0, start);
    m_scanFrom -= start;
    // A line that never ends would hold everything that arrives.
    if (m_buffer.size() > m_limits.maxEvent)
        overflow(update);
    return update;
}

StreamParser::Update StreamParser::overLimit()
{
    Update update;
    if (!m_overflowed)
        overflow(update);
    return update;
}

void StreamParser::overflow(Update &update)
{
    qCWarning(lcNetwork) << "streamed answer over its limits (" << m_limits.maxEvent << "bytes an event,"
                         << m_limits.maxAnswer << "in all," << m_limits.maxText
                         << "characters an answer); the request stops";
    m_overflowed = true;
    m_buffer.clear();
    m_scanFrom = 0;
    m_event.clear();
    m_eventOpen = false;
    failOpen(tooLongError());
    update.notify = true;
    update.stop = true;
}

void StreamParser::takeLine(QByteArrayView line, Update &update)
{
    if (!line.isEmpty()) {
        if (m_eventOpen)
            m_event.append('\n');
        m_event.append(line.data(), line.size());
        m_eventOpen = true;
        return;
    }
    if (!m_eventOpen)
        return;
    const QByteArray event = std::exchange(m_event, QByteArray());
    m_eventOpen = false;
    readEvent(event, update);
}

void StreamParser::readEvent(QByteArrayView event, Update &update)
{
    if (event.trimmed().isEmpty())
        return;
    // The event's name is not looked at.
    const QByteArrayView payload = payloadOf(event);
    if (!payload.isNull()) {
        if (payload.startsWith("[DONE]")) {
            m_done = true;
            return;
        }
        if (const std::optional<QJsonObject> data = envelopeData(parseJson(payload))) {
            if (isKeywordRecord(*data)) {
                if (const auto record = ResultSearchKeywordsModel::fromJson(*data)) {
                    if (ResultTextModel *slot = slotFor(record->chat_model.value_or(QString())))
                        slot->searchKeywordsModel = record;
                    update.notify = true;
                    return;
                }
            } else if (const auto piece = ResultModel::fromJson(*data)) {
                applyPiece(*piece, update);
                update.notify = true;
                return;
            }
        }
    }
    // Nothing in the event decoded: it is an error reply, as an event or as a bare JSON object in place of
    // the events, or a broken event.
    readErrorReply(payload, event, update);
}

void StreamParser::readErrorReply(QByteArrayView payload, QByteArrayView event, Update &update)
{
    auto meaningful = [](const QJsonDocument &document) {
        return (document.isObject() && !document.object().isEmpty()) ||
               (document.isArray() && !document.array().isEmpty());
    };
    QJsonDocument document = parseJson(payload);
    if (!meaningful(document))
        document = parseJson(event);
    const QJsonObject reply = document.object();
    const std::optional<int> code = StreamJson::integer(reply.value(QLatin1String("code")));
    const QJsonValue msg = reply.value(QLatin1String("msg"));
    const StreamError error = errorFor(code, msg.isString() ? std::optional(msg.toString()) : std::nullopt);
    qCDebug(lcNetwork) << "stream error reply, code" << error.code;
    if (code && msg.isString())
        update.errorReplies.append({*code, QJsonDocument(reply).toJson(QJsonDocument::Compact)});
    else
        update.serviceCodes.append(code.value_or(0));
    failAll(error);
    update.notify = true;
}

void StreamParser::applyPiece(const ResultModel &piece, Update &update)
{
    if (!piece.chat_model) {
        qCDebug(lcNetwork) << "stream piece without a chat model";
        return;
    }
    ResultTextModel *slot = slotFor(*piece.chat_model);
    if (slot && (m_done || piece.done.value_or(false)))
        slot->done = true;

    if (piece.code.value_or(0) != 0) {
        qCDebug(lcNetwork) << "stream error piece, code" << *piece.code;
        if (slot) {
            if (!slot->error)
                slot->error = errorFor(piece.code, piece.msg);
            slot->done = true;
        }
        update.serviceCodes.append(*piece.code);
        return;
    }
    if (!piece.cid || !slot)
        return;
    if (slot->cid.isEmpty())
        slot->cid = *piece.cid;
    // A piece without ids keeps the ones the answer has.
    if (piece.req_message_id)
        slot->req_message_id = piece.req_message_id;
    if (piece.message_id)
        slot->message_id = piece.message_id;
    if (piece.text)
        appendText(slot - m_slots.data(), *piece.text, update);
}

void StreamParser::appendText(qsizetype index, const QString &text, Update &update)
{
    if (m_textFull.at(index))
        return;
    ResultTextModel &slot = m_slots[index];
    const qsizetype room = m_limits.maxText - slot.text.size();
    if (text.size() <= room) {
        slot.text.append(text);
        return;
    }
    // The text up to the limit stays, never half of a surrogate pair.
    slot.text.append(ReplyTextBounds::cut(text, room));
    m_textFull[index] = true;
    qCWarning(lcNetwork) << "streamed answer of" << slot.chat_model << "over" << m_limits.maxText
                         << "characters; it ends there";
    if (!slot.error)
        slot.error = tooLongError();
    slot.done = true;
    const bool open = std::any_of(m_slots.cbegin(), m_slots.cend(),
                                  [](const ResultTextModel &other) { return !other.done; });
    if (!open)
        overflow(update);
}

StreamParser::Update StreamParser::finish(const End &end)
{
    Update update;
    if (m_overflowed) {
        // The answers failed when the limit was passed; the request ending after that changes nothing.
        failOpen(tooLongError());
        update.notify = true;
        return update;
    }
    std::optional<StreamError> cutOff;
    if (end.kind == End::Kind::ConnectionFailed || end.kind == End::Kind::SessionInvalidated)
        cutOff = endError(end);
    if (end.kind == End::Kind::Finished) {
        // The reply may end without a line end after its last line, or without an empty line after its last
        // event. A whole event or a bare error reply is read; anything else is an event cut off by a
        // connection that closed early.
        const QByteArrayView rest(m_buffer);
        if (rest.endsWith('\r'))
            takeLine(rest.chopped(1), update);
        else if (!rest.isEmpty())
            takeLine(rest, update);
        if (m_eventOpen) {
            if (isCompleteEvent(m_event))
                readEvent(m_event, update);
            else
                cutOff = cutOffError();
        }
    }
    m_buffer.clear();
    m_scanFrom = 0;
    m_event.clear();
    m_eventOpen = false;

    const bool received = std::any_of(m_slots.cbegin(), m_slots.cend(), [](const ResultTextModel &slot) {
        return !slot.text.isEmpty() || slot.error.has_value();
    });
    if (!m_done && !received) {
        failAll(cutOff.value_or(endError(end)));
    } else {
        // Without its end marker, a reply that ends while answers are still coming was cut off, however the
        // connection closed: those answers get the failure. A cancel is a clean stop.
        if (!cutOff && end.kind == End::Kind::Finished)
            cutOff = cutOffError();
        for (ResultTextModel &slot : m_slots) {
            if (cutOff && !m_done && !slot.done && !slot.error)
                slot.error = cutOff;
            slot.done = true;
        }
    }
    update.notify = true;
    return update;
}

bool StreamParser::isCompleteEvent(QByteArrayView event)
{
    const QJsonDocument whole = parseJson(event);
    if (whole.isObject() || whole.isArray())
        return true;
    const QByteArrayView payload = payloadOf(event);
    return !payload.isNull() && (payload.startsWith("[DONE]") || parseJson(payload).isObject());
}

StreamError StreamParser::endError(const End &end)
{
    switch (end.kind) {
    case End::Kind::Finished:
        return {QStringLiteral("processing failed"), kNoCode};
    case End::Kind::Cancelled:
        return {QStringLiteral("Request explicitly cancelled."), end.code};
    case End::Kind::ConnectionFailed:
        return {end.description, end.code, true};
    case End::Kind::SessionInvalidated:
        if (end.description.isNull())
            return {QStringLiteral("session Invalidated"), kNoCode};
        return {end.description, end.code};
    case End::Kind::PreparationFailed: {
        const qsizetype marker = end.description.lastIndexOf(QLatin1String("error:"));
        return {marker < 0 ? end.description : end.description.mid(marker + 6), end.code};
    }
    }
    return {QStringLiteral("processing failed"), kNoCode};
}

StreamError StreamParser::tooLongError()
{
    return {QStringLiteral("The answer is too long."), kNoCode};
}

StreamError StreamParser::cutOffError()
{
    return {kBrokenText, kNoCode};
}

void StreamParser::failOpen(const StreamError &error)
{
    for (ResultTextModel &slot : m_slots) {
        if (!slot.done && !slot.error)
            slot.error = error;
        slot.done = true;
    }
}

void StreamParser::failAll(const StreamError &error)
{
    for (ResultTextModel &slot : m_slots) {
        if (!slot.error)
            slot.error = error;
        slot.done = true;
    }
}

ResultTextModel *StreamParser::slotFor(const QString &model)
{
    for (ResultTextModel &slot : m_slots) {
        if (slot.chat_model == model)
            return &slot;
    }
    return nullptr;
}

} // namespace AINetwork
