/*
 * Builds the invitation requests: the list of invites, a new invite link and the reward
 * configuration. The list goes out as a signed-in request, while the other two carry the exclusion
 * header. An invite's name and message travel as JSON text inside the JSON body.
 */
#include "Service/InviteEndpoints.h"

#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace AINetwork {

std::shared_ptr<ServiceRequest> inviteList(int page, int pageSize)
{
    const QJsonObject query{{QStringLiteral("page"), page},
                            {QStringLiteral("page_size"), pageSize},
                            {QStringLiteral("app_name"), appName()},
                            {QStringLiteral("app_version"), PublicConfigure::shared().appVersion()}};
    // No exclusion header is passed here, unlike in the two requests below.
    auto list = request(serviceURL(QStringLiteral("v1/invite/list")), QByteArrayLiteral("GET"), query);
    // The records view reads "code" and "data" itself, also from a reply the shared check fails.
    list->setCheck(ServiceRequest::Check::uploadResponseCheck);
    return list;
}

QString invitationMessage(const QString &name, const QString &message)
{
    // QJsonObject keeps its keys sorted, so "msg" comes before "name" in the text whatever the
    // order here.
    const QJsonObject text{{QStringLiteral("name"), name}, {QStringLiteral("msg"), message}};
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Indented));
}

std::shared_ptr<ServiceRequest> createInvite(const QString &message, const QString &name)
{
    // `invitationMessage` takes the name first, this function the message first. Both are texts,
    // so the compiler would not notice a swap. The value is a string and not a nested object: its
    // quotes are escaped when the body is serialized.
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("link")},
                           {QStringLiteral("from"), QStringLiteral("mac")},
                           {QStringLiteral("invitation_msg"), invitationMessage(name, message)}};
    return request(serviceURL(QStringLiteral("/v1/invite/create")), QByteArrayLiteral("POST"), body,
                   TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> inviteConfig()
{
    // There are no parameters to send, hence the null body.
    return request(serviceURL(QStringLiteral("/v1/invite/config")), QByteArrayLiteral("GET"), std::nullopt,
                   TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
