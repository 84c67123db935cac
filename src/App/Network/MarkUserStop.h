#pragma once

#include "CompletionTransport.h"

#include <QJsonObject>
#include <QString>

namespace AINetwork {

namespace MarkUserStop {
// The body of "v1/completion/mark-user-stop": which answer the user stopped.
struct RequestModal
{
    QString appVersion;
    QString appName;
    QString cid;
    QString mid;

    RequestModal(const QString &cid, const QString &mid);
    QJsonObject toJson() const;
};
} // namespace MarkUserStop

// Tells the service that the user stopped the answer `mid` of the conversation `cid`. The reply is
// not read.
void markUserStop(const CompletionTransport &transport, const QString &cid, const QString &mid);

} // namespace AINetwork
