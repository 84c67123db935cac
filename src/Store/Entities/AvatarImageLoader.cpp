/*
 * Fetches remote avatar images and hands the bytes to everyone who asked. loadRemote() tries the
 * memory cache, then joins a request already running for the same address, and only then starts
 * one, which the disk cache may answer; finish() stores the result and answers the waiting list.
 * Early results go through a zero timer, so a callback does not run inside the load call.
 */
#include "Store/Entities/AvatarImageLoader.h"

#include "Store/Engine/StoreLog.h"
#include "Store/Values/AvatarObj.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

namespace {
constexpr qint64 maxImageBytes = 8 * 1024 * 1024;
}

// The memory limit counts bytes, because finish() passes an image's size as its cost: 32 MiB holds
// four images of the full 8 MiB.
AvatarImageLoader::AvatarImageLoader(const QString &diskCacheFolder, QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_memory(32 * 1024 * 1024)
{
    auto *disk = new QNetworkDiskCache(m_network);
    disk->setCacheDirectory(diskCacheFolder);
    disk->setMaximumCacheSize(64 * 1024 * 1024);
    m_network->setCache(disk);
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

AvatarImageLoader &AvatarImageLoader::shared()
{
    static auto *loader = new AvatarImageLoader(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/avatars"));
    return *loader;
}

bool AvatarImageLoader::isAllowedRemote(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

void AvatarImageLoader::loadRemote(const QUrl &url, QObject *receiver, Done done)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    if (!isAllowedRemote(url)) {
        QTimer::singleShot(0, receiver, [done] { done({}); });
        return;
    }
    if (const QByteArray *cached = m_memory.object(key)) {
        // The bytes are copied into the callback, since the cache may drop its entry before the
        // timer fires.
        QTimer::singleShot(0, receiver, [done, bytes = *cached] { done(bytes); });
        return;
    }
    auto &waiting = m_waiting[key];
    waiting.append({receiver, std::move(done)});
    // The first caller starts the request; a second one for the same address finds size 2 and just
    // waits.
    if (waiting.size() > 1)
        return;
    // A bare request: no header of the service client is copied here.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so the waiting callers still get their
        // empty answer.
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray bytes;
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
            bytes = reply->readAll();
        else
            qCDebug(lcStore) << "avatar image not loaded:" << reply->errorString();
        finish(key, bytes);
    });
}

void AvatarImageLoader::loadFile(const QString &pathInAvatarFolder, QObject *receiver, Done done)
{
    QByteArray bytes;
    const QFileInfo info(pathInAvatarFolder);
    // A missing file has size 0 and passes the size test; opening it then fails and the bytes stay
    // empty.
    if (AvatarObj::isPlainFileName(info.fileName()) &&
        info.absolutePath() == QFileInfo(AvatarObj::avatarImagesDirectory()).absoluteFilePath() &&
        info.size() <= maxImageBytes) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    QTimer::singleShot(0, receiver, [done, bytes] { done(bytes); });
}

void AvatarImageLoader::finish(const QString &key, const QByteArray &bytes)
{
    // Failures are not stored, so the next request tries again.
    if (!bytes.isEmpty())
        m_memory.insert(key, new QByteArray(bytes), int(qMin<qsizetype>(bytes.size(), INT_MAX)));
    // The list is taken out before the callbacks run, so one of them may call loadRemote() for the
    // same address without changing the list being walked.
    const auto waiting = m_waiting.take(key);
    for (const auto &[receiver, done] : waiting) {
        if (receiver)
            done(bytes);
    }
}
