#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace AINetwork {

namespace MarkUserStop {
// The body of "v1/completion/mark-user-stop": which answer the user stopped.
struct RequestModal
{
    QString appVersion;
    QString appName;
    QString cid;
    QString mid;

    RequestModal(const QString &chatId, const QString &messageId);
    QJsonObject toJson() const;
};
} // namespace MarkUserStop

// Tells the service that the user stopped the answer `mid` of the conversation `cid`: a POST through the
// generic sender (common headers, shared interceptors, shared reply check). Sent once a handler is attached;
// the reply carries nothing the program reads.
std::shared_ptr<ServiceRequest> markUserStop(const QString &cid, const QString &mid);

} // namespace AINetwork
