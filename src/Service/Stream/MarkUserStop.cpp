/*
 * Builds the user-stop notice for one answer and wraps it in a POST request; the body, with the
 * app version of that moment, is fixed when markUserStop is called, not when the request is sent.
 */
#include "Service/Stream/MarkUserStop.h"

#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"

namespace AINetwork {

MarkUserStop::RequestModal::RequestModal(const QString &chatId, const QString &messageId)
    : appVersion(AINetwork::PublicConfigure::shared().appVersion())
    , appName(AINetwork::appName())
    , cid(chatId)
    , mid(messageId)
{}

QJsonObject MarkUserStop::RequestModal::toJson() const
{
    return {{QStringLiteral("app_version"), appVersion},
            {QStringLiteral("app_name"), appName},
            {QStringLiteral("cid"), cid},
            {QStringLiteral("mid"), mid}};
}

std::shared_ptr<ServiceRequest> markUserStop(const QString &cid, const QString &mid)
{
    return request(serviceURL(QStringLiteral("v1/completion/mark-user-stop")), QByteArrayLiteral("POST"),
                   MarkUserStop::RequestModal(cid, mid).toJson());
}

} // namespace AINetwork
