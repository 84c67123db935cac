/*
 * Builds the JSON body of a conversation upload. A new RequestModal already carries the program's
 * name and version, the caller adds messages and options, and `toJson` serializes the whole,
 * calling each message's own `toJson`.
 */
#include "Service/ConversationUploadRequest.h"

#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"

#include <QJsonArray>

namespace AINetwork::ConversationUpload {

QJsonObject Message::toJson() const
{
    QJsonObject object{{QStringLiteral("content"), content}, {QStringLiteral("role"), role}};
    if (clientMessageId)
        object.insert(QStringLiteral("client_message_id"), *clientMessageId);
    return object;
}

// The calls are qualified because a plain `appName` here would name the member.
RequestModal::RequestModal()
    : appName(AINetwork::appName())
    , appVersion(AINetwork::PublicConfigure::shared().appVersion())
{}

QJsonObject RequestModal::toJson() const
{
    QJsonArray list;
    for (const Message &message : messages)
        list.append(message.toJson());
    // An empty conversation still sends "messages": [].
    QJsonObject object{{QStringLiteral("app_name"), appName},
                       {QStringLiteral("app_version"), appVersion},
                       {QStringLiteral("messages"), list}};
    if (cid)
        object.insert(QStringLiteral("cid"), *cid);
    // Tests whether a value is set, so an explicit false is sent too.
    if (share)
        object.insert(QStringLiteral("share"), *share);
    if (title)
        object.insert(QStringLiteral("title"), *title);
    return object;
}

QString path()
{
    return QStringLiteral("/v1/conversation/upload");
}

} // namespace AINetwork::ConversationUpload
