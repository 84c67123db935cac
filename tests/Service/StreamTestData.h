/*
 * Builds the bytes of a streamed answer and turns parsed answers back into short strings that a
 * test can compare. Events are made in layers: a record is wrapped in an envelope, the envelope is
 * framed as one event, and groupStream joins such events into a whole body. The summaries go the
 * other way, from answer slots to text.
 */
#pragma once

#include "Service/Stream/CompletionTextResultTextModel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// Stream events and a readable summary of answer answers, shared by the stream tests.
namespace StreamTestData {

inline QByteArray dataEvent(const QJsonObject &data, int code = 0,
                            const QString &msg = QStringLiteral("success"))
{
    const QJsonObject envelope{
        {QStringLiteral("code"), code}, {QStringLiteral("data"), data}, {QStringLiteral("msg"), msg}};
    // The compact form holds no line break, which matters because a break ends the data line and
    // the empty line ends the event.
    return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
}

inline QByteArray piece(const QString &model, const QString &text, const QString &cid = QStringLiteral("c1"),
                        QJsonObject extra = {})
{
    // The named arguments are inserted after the caller's extras, so they win if extra holds the
    // same key.
    extra.insert(QStringLiteral("chat_model"), model);
    extra.insert(QStringLiteral("text"), text);
    extra.insert(QStringLiteral("cid"), cid);
    extra.insert(QStringLiteral("message_id"), QStringLiteral("m-") + model);
    extra.insert(QStringLiteral("req_message_id"), QStringLiteral("q-1"));
    return dataEvent(extra);
}

// A group answer of three models, interleaved, with keyword records, an error piece, multi-byte text
// and the end marker.
inline QByteArray groupStream()
{
    QByteArray stream;
    // This record has no text: the keywords for gpt-4 arrive before its first piece.
    stream += dataEvent({{QStringLiteral("search_keywords"), QStringLiteral("weather oslo")},
                         {QStringLiteral("chat_model"), QStringLiteral("gpt-4")},
                         {QStringLiteral("search_snippets"),
                          QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Oslo")}}}}});
    stream += piece(QStringLiteral("gpt-3.5"), QStringLiteral("Snø i "));
    stream += piece(QStringLiteral("gpt-4"), QStringLiteral("It: rains"));
    stream += piece(QStringLiteral("claude"), QStringLiteral("Hello "));
    // The cid changes to c2 here and returns to c1 in the model's last piece.
    stream += piece(QStringLiteral("gpt-3.5"), QStringLiteral("Oslo 🌨"), QStringLiteral("c2"));
    // The envelope still says code 0; the error sits inside data and concerns claude alone.
    stream += dataEvent({{QStringLiteral("chat_model"), QStringLiteral("claude")},
                         {QStringLiteral("code"), 1122},
                         {QStringLiteral("msg"), QStringLiteral("claude limit")}});
    // Only gpt-4 gets a done flag; gpt-3.5 is left open until the end marker.
    stream += piece(QStringLiteral("gpt-4"), QStringLiteral(" today."), QStringLiteral("c1"),
                    {{QStringLiteral("done"), true}});
    stream += piece(QStringLiteral("gpt-3.5"), QStringLiteral(" today."));
    stream += "data:[DONE]\n\n";
    return stream;
}

inline QString summary(const AINetwork::CompletionText::ResultTextModel &slot)
{
    // These four parts are written even when empty, so a slot that failed before any text reads
    // "gpt-3.5|||done|error ...". The parts below appear only when they are set.
    QStringList parts{slot.chat_model, slot.text, slot.cid,
                      slot.done ? QStringLiteral("done") : QStringLiteral("open")};
    if (slot.error)
        parts << QStringLiteral("error %1 %2").arg(slot.error->code).arg(slot.error->domain);
    if (slot.message_id)
        parts << *slot.message_id;
    if (slot.req_message_id)
        parts << *slot.req_message_id;
    if (slot.searchKeywordsModel)
        parts << QStringLiteral("keywords ") + slot.searchKeywordsModel->search_keywords.value_or(QString());
    return parts.join(QLatin1Char('|'));
}

inline QStringList summary(const QList<AINetwork::CompletionText::ResultTextModel> &answers)
{
    QStringList result;
    for (const auto &slot : answers)
        result << summary(slot);
    return result;
}

} // namespace StreamTestData
