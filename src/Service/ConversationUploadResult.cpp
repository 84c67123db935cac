/*
 * Decodes the upload's reply from the outside in: ResultModal reads its own texts, then passes
 * each list item to ResultMessage. Failures are gathered in the outer reader, whose `result` call
 * decides the outcome.
 */
#include "Service/ConversationUploadResult.h"

#include "Service/Pipeline/JsonReader.h"

#include <QJsonArray>

namespace AINetwork::ConversationUpload {

std::optional<ResultMessage> ResultMessage::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("conversation message"));
    ResultMessage message;
    message.clientMessageId = reader.string(QStringLiteral("client_message_id"));
    message.content = reader.string(QStringLiteral("content"));
    message.createTime = reader.int64(QStringLiteral("create_time"));
    message.id = reader.string(QStringLiteral("id"));
    message.role = reader.string(QStringLiteral("role"));
    return reader.result(message, why);
}

std::optional<ResultModal> ResultModal::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("conversation upload"));
    ResultModal result;
    result.cid = reader.string(QStringLiteral("cid"));
    result.shareKey = reader.string(QStringLiteral("share_key"));
    // Taken from the value itself, not through the reader. A value that is no object gives an
    // empty one here, so the list is then missing and the check below reports it.
    const QJsonValue messages = value.toObject().value(QLatin1String("messages"));
    if (!messages.isArray())
        reader.fail(QStringLiteral("\"messages\" is not a list"));
    // `toArray` is empty for anything but an array, so the loop does nothing after that failure.
    for (const QJsonValue &item : messages.toArray()) {
        QString itemWhy;
        const std::optional<ResultMessage> message = ResultMessage::fromJson(item, &itemWhy);
        if (!message) {
            reader.fail(itemWhy);
            // One bad message already fails the reply, so the later ones are not decoded.
            break;
        }
        result.messages.append(*message);
    }
    return reader.result(result, why);
}

} // namespace AINetwork::ConversationUpload
