/*
 * Fetches one image over the network and reports the progress as a state plus bytes. loadQRCode
 * starts a request and makes it the current one, finish judges the body of that reply, and setType
 * is the single place that stores the outcome and signals it. A refused host goes from loading
 * straight to error without a request.
 */
#include "Models/Settings/AddWechatModel.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
bool isAllowedHost(const QUrl &host)
{
    if (host.scheme() == QLatin1String("https"))
        return true;
    // A host name does not parse as an address and so is no loopback, which is why "localhost" is
    // compared as text.
    const QHostAddress address(host.host());
    return host.scheme() == QLatin1String("http") && (address.isLoopback() || host.host() == QLatin1String("localhost"));
}
} // namespace

AddWechatModel::AddWechatModel(QUrl resourceHost, std::function<bool(const QByteArray &)> decodes, QObject *parent)
    : QObject(parent)
    , m_resourceHost(std::move(resourceHost))
    , m_decodes(std::move(decodes))
    , m_network(new QNetworkAccessManager(this))
{
}

void AddWechatModel::loadQRCode()
{
    setType(ImageFetchType::loading);
    // Only the newest request counts.
    if (QNetworkReply *earlier = m_reply.data()) {
        // Cleared before the abort, which emits finished at once: finish then sees a reply that is
        // not current and only deletes it.
        m_reply = nullptr;
        earlier->abort();
    }
    if (!isAllowedHost(m_resourceHost)) {
        setType(ImageFetchType::error);
        return;
    }
    QUrl url = m_resourceHost;
    url.setPath(path);
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        // The abort also ends in finish, which reports it as an error.
        if (received > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void AddWechatModel::finish(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    // The status is not looked at: a body that makes an image is the code.
    const QByteArray body = reply->bytesAvailable() <= maxBytes ? reply->readAll() : QByteArray();
    // An aborted transfer can leave a partial body that still decodes, so it is refused whatever
    // it holds.
    const bool cut = reply->error() == QNetworkReply::OperationCanceledError
                     || reply->error() == QNetworkReply::TimeoutError;
    if (!cut && !body.isEmpty() && m_decodes && m_decodes(body))
        setType(ImageFetchType::success, body);
    else
        setType(ImageFetchType::error);
}

void AddWechatModel::setType(ImageFetchType type, const QByteArray &image)
{
    // Callers that pass no image clear the old bytes, so image() is empty outside success.
    m_image = image;
    m_type = type;
    Q_EMIT typeChanged();
}
