#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace AINetwork::ConversationUpload {

// One message of a conversation handed to "/v1/conversation/upload".
struct Message
{
    std::optional<QString> clientMessageId;
    QString content;
    QString role; // "user" or "assistant"

    QJsonObject toJson() const;
};

// The body of "/v1/conversation/upload". Optional members are left out when unset.
struct RequestModal
{
    QString appName;
    QString appVersion;
    std::optional<QString> cid;
    QList<Message> messages;
    std::optional<bool> share;
    std::optional<QString> title;

    RequestModal();
    QJsonObject toJson() const;
};

// The path under the service base address.
QString path();

} // namespace AINetwork::ConversationUpload
