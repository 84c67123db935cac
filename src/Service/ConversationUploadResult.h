#pragma once

#include <QJsonValue>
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

    static std::optional<ResultMessage> fromJson(const QJsonValue &value, QString *why = nullptr);
};

// The "data" of the upload's reply (decode the reply with `AINetwork::ResultModal<ResultModal>`). Every key
// is required; one bad message fails the whole reply.
struct ResultModal
{
    QString cid;
    QList<ResultMessage> messages;
    QString shareKey;

    static std::optional<ResultModal> fromJson(const QJsonValue &value, QString *why = nullptr);
};

} // namespace AINetwork::ConversationUpload
