/*
 * Reports a stopped answer in one fire-and-forget post. markUserStop turns the two ids and the
 * app's own version and name into compact JSON, has the transport prepare the request, and posts
 * the body from the callback once a prepared request arrives.
 */
#include "MarkUserStop.h"

#include "CompletionAppInfo.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>

Q_LOGGING_CATEGORY(lcMarkUserStop, "orbel.network")

namespace AINetwork {

MarkUserStop::RequestModal::RequestModal(const QString &cid, const QString &mid)
    : appVersion(CompletionAppInfo::appVersion())
    , appName(CompletionAppInfo::appName())
    , cid(cid)
    , mid(mid)
{}

QJsonObject MarkUserStop::RequestModal::toJson() const
{
    return {{QStringLiteral("app_version"), appVersion},
            {QStringLiteral("app_name"), appName},
            {QStringLiteral("cid"), cid},
            {QStringLiteral("mid"), mid}};
}

void markUserStop(const CompletionTransport &transport, const QString &cid, const QString &mid)
{
    QNetworkRequest request(transport.url(QStringLiteral("v1/completion/mark-user-stop")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The body is built before preparation starts and captured by value, so the callback does not
    // depend on the caller's cid and mid references.
    const QByteArray body =
        QJsonDocument(MarkUserStop::RequestModal(cid, mid).toJson()).toJson(QJsonDocument::Compact);
    QNetworkAccessManager *manager = transport.manager;
    transport.prepareThen(
        request, manager,
        [manager, body](const std::optional<QNetworkRequest> &prepared, const StreamError &failure) {
            // A failed preparation ends here with a warning; nothing is posted or retried.
            if (!prepared) {
                qCWarning(lcMarkUserStop) << "mark-user-stop not sent:" << failure.code;
                return;
            }
            QNetworkReply *reply = manager->post(*prepared, body);
            // The reply is released once finished, with no outcome passed back.
            QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        });
}

} // namespace AINetwork
