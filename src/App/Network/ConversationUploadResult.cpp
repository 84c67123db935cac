/*
 * Parses the reply to a conversation upload strictly, from the outside in: fromReply() checks the
 * envelope, ResultModal::fromJson() its "data", and ResultMessage::fromJson() each message. One
 * missing or mistyped field among those read makes the whole reply none, so a caller does not get
 * a partial result.
 */
#include "ConversationUploadResult.h"

#include "StreamJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace AINetwork::ConversationUpload {

namespace {
bool readString(const QJsonObject &object, const char *key, QString &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An empty string passes; `out` is left alone when the value is missing or no string.
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}
} // namespace

std::optional<ResultMessage> ResultMessage::fromJson(const QJsonObject &object)
{
    ResultMessage message;
    const QJsonValue time = object.value(QLatin1String("create_time"));
    // JSON numbers arrive as doubles: 1700000000 passes, 1700000000.5 does not.
    if (!time.isDouble() || time.toDouble() != std::trunc(time.toDouble()))
        return std::nullopt;
    message.createTime = static_cast<qint64>(time.toDouble());
    if (!readString(object, "client_message_id", message.clientMessageId) ||
        !readString(object, "content", message.content) || !readString(object, "id", message.id) ||
        !readString(object, "role", message.role))
        return std::nullopt;
    return message;
}

std::optional<ResultModal> ResultModal::fromJson(const QJsonObject &object)
{
    ResultModal result;
    const QJsonValue messages = object.value(QLatin1String("messages"));
    if (!readString(object, "cid", result.cid) || !readString(object, "share_key", result.shareKey) ||
        !messages.isArray())
        return std::nullopt;
    for (const QJsonValue &value : messages.toArray()) {
        // An entry that is no object becomes an empty one and fails on "create_time". An empty
        // array is accepted and gives no messages.
        const std::optional<ResultMessage> message = ResultMessage::fromJson(value.toObject());
        if (!message)
            return std::nullopt;
        result.messages.append(*message);
    }
    return result;
}

std::optional<ResultModal> ResultModal::fromReply(const QByteArray &body)
{
    const QJsonObject envelope = QJsonDocument::fromJson(body).object();
    // A body that does not parse gives an empty object and fails here. The code only has to be an
    // integer; its value is not judged.
    if (!StreamJson::integer(envelope.value(QLatin1String("code"))) ||
        !envelope.value(QLatin1String("msg")).isString() || !envelope.value(QLatin1String("data")).isObject())
        return std::nullopt;
    return fromJson(envelope.value(QLatin1String("data")).toObject());
}

} // namespace AINetwork::ConversationUpload
