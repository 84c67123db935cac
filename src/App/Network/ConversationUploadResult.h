#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace AINetwork::ConversationUpload {

// One message as the service stored it. Every key is required.
struct ResultMessage
{
    QString clientMessageId;
    QString content;
    qint64 createTime = 0;
    QString id;
    QString role;

    static std::optional<ResultMessage> fromJson(const QJsonObject &object);
};

// The "data" of the upload's reply. Every key is required; one bad message fails the whole reply.
struct ResultModal
{
    QString cid;
    QList<ResultMessage> messages;
    QString shareKey;

    static std::optional<ResultModal> fromJson(const QJsonObject &object);
    // Decodes the whole reply envelope ("code", "data", "msg"; "data" required).
    static std::optional<ResultModal> fromReply(const QByteArray &body);
};

} // namespace AINetwork::ConversationUpload
