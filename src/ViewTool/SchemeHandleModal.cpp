/*
 * Answers the page's requests under the program's scheme. requestStarted() lets PageResource
 * choose a source from the address and from two facts checked here, whether the bundled file and
 * the small cached image exist. The bytes then come from resources, the image cache, the prompt
 * icon provider or the network. Forwarded PNG and JPEG images are also put in the image cache. A
 * job gets one reply or one failure, and for forwarded requests that comes later, when the network
 * answers.
 */
#include "ViewTool/SchemeHandleModal.h"

#include "ViewTool/ImageCache.h"
#include "ViewTool/PageAddress.h"
#include "ViewTool/PageResource.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include <QWebEngineUrlRequestJob>

Q_LOGGING_CATEGORY(lcPageResources, "orbel.page.resources")

namespace {

const QStringList builtInPromptIcons{
    QStringLiteral("format_icon"),    QStringLiteral("summarize_icon"), QStringLiteral("explaincode_icon"),
    QStringLiteral("grammar_icon"),   QStringLiteral("explain_icon"),   QStringLiteral("write_icon"),
    QStringLiteral("translate_icon"), QStringLiteral("question_icon"),
};

SchemeHandleModal::PromptIconProvider &promptIconProvider()
{
    // One provider serves the whole process, whichever handler asks; until it is set, it is empty.
    static SchemeHandleModal::PromptIconProvider provider;
    return provider;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give empty bytes, which the callers treat as
    // missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text files are UTF-8; images carry no charset.
QByteArray withCharset(const QString &mimeType)
{
    if (mimeType.startsWith(QLatin1String("text/")) || mimeType == QLatin1String("application/javascript") ||
        mimeType == QLatin1String("application/json"))
        return (mimeType + QStringLiteral(";charset=UTF-8")).toUtf8();
    return mimeType.toUtf8();
}

} // namespace

SchemeHandleModal::SchemeHandleModal(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
    // Redirects are followed, but not from https down to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void SchemeHandleModal::setPromptIconProvider(PromptIconProvider provider)
{
    promptIconProvider() = std::move(provider);
}

QString SchemeHandleModal::assetPath(const QString &name)
{
    return QStringLiteral(":/images/") + name + QStringLiteral(".png");
}

// Builds the key from the last path segment, leaving out host and query: an https address with the
// path and query /a/b.png?v=2 gives "contactb.png". Text without a scheme, or that is not a valid
// address, is used whole after the prefix.
QString SchemeHandleModal::contactImageCacheKey(const QString &urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return QStringLiteral("contact") + urlText;
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return QStringLiteral("contact") + (segments.isEmpty() ? url.path() : segments.last());
}

void SchemeHandleModal::cacheImageDataInBackground(const QByteArray &data, const QString &urlText)
{
    // Decoding and scaling run on a pool thread, on copies of the arguments, so ImageCache is used
    // from there as well as from requestStarted(). The data is first stored as received, even if
    // it then turns out not to decode.
    QThreadPool::globalInstance()->start([data, urlText] {
        ImageCache &cache = ImageCache::shared();
        cache.store(contactImageCacheKey(urlText), data);
        QImage image = QImage::fromData(data);
        if (image.isNull())
            return;
        // Only larger images shrink, keeping their proportions: 1280x400 becomes 640x200 and
        // 1000x1000 becomes 400x400.
        if (image.width() > 640 || image.height() > 400)
            image = image.scaled(QSize(640, 400), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // requestStarted() finds the small copy only if this key equals
        // PageResource::smallImageKey().
        if (image.save(&buffer, "PNG"))
            cache.store(urlText + QStringLiteral("-small"), png);
    });
}

void SchemeHandleModal::requestStarted(QWebEngineUrlRequestJob *job)
{
    const PageResource resource(job->requestUrl(), PageAddress::serviceBaseUrl());
    const QString bundlePath = resource.bundlePath();
    const bool bundleHasFile = !bundlePath.isEmpty() && QFile::exists(bundlePath);
    const bool cacheHasSmall = resource.mayUseImageCache() && resource.webUrl().isValid() &&
                               ImageCache::shared().contains(resource.smallImageKey());

    switch (resource.decide(bundleHasFile, cacheHasSmall)) {
    case PageResource::Source::Refused:
        qCDebug(lcPageResources) << "refused" << job->requestUrl().toDisplayString(QUrl::RemoveQuery);
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    case PageResource::Source::Avatar: {
        const QByteArray image = readFile(assetPath(resource.folderName()));
        if (image.isEmpty())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            answer(job, PageResource::mimeType(QStringLiteral("avatar")).toUtf8(), image);
        return;
    }
    case PageResource::Source::PromptIcon:
        answerPromptIcon(job, resource.folderName());
        return;
    case PageResource::Source::Bundle: {
        const QByteArray data = readFile(bundlePath);
        if (data.isEmpty())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            answer(job, withCharset(PageResource::mimeType(resource.ext())), data);
        return;
    }
    case PageResource::Source::CachedImage: {
        // The entry may have gone since the contains() check; the image is then fetched from the
        // web.
        const QByteArray png = ImageCache::shared().data(resource.smallImageKey());
        if (!png.isEmpty()) {
            // The cached copy is always PNG, whatever the address's extension says.
            answer(job, QByteArrayLiteral("image/png"), png);
            return;
        }
        forward(job, resource.webUrl());
        return;
    }
    case PageResource::Source::Forward:
        forward(job, resource.webUrl());
        return;
    }
}

void SchemeHandleModal::answerPromptIcon(QWebEngineUrlRequestJob *job, const QString &name)
{
    // Built-in names are looked up in the resources first; if the image is missing there, the
    // provider is asked for the same name.
    if (builtInPromptIcons.contains(name)) {
        const QByteArray image = readFile(assetPath(name));
        if (!image.isEmpty()) {
            answer(job, QByteArrayLiteral("image/png"), image);
            return;
        }
    }
    const QByteArray svg = promptIconProvider() ? promptIconProvider()(name) : QByteArray();
    if (svg.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    answer(job, QByteArrayLiteral("image/svg+xml;charset=UTF-8"), svg);
}

void SchemeHandleModal::answer(QWebEngineUrlRequestJob *job, const QByteArray &mimeType,
                               const QByteArray &data)
{
    // The engine reads the buffer after this returns, so it must outlive the call; as the job's
    // child it goes with the job. setData() has no effect on an open buffer, so it comes before
    // open().
    auto *buffer = new QBuffer(job);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeType, buffer);
}

void SchemeHandleModal::forward(QWebEngineUrlRequestJob *job, const QUrl &webUrl)
{
    // An empty address has no scheme and is denied here too.
    if (webUrl.scheme() != QLatin1String("http") && webUrl.scheme() != QLatin1String("https")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QNetworkRequest request(webUrl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network.get(request);
    // The page may stop the request (and the engine delete the job) before the reply comes.
    QPointer<QWebEngineUrlRequestJob> guardedJob(job);
    // Destroying the job aborts the download. abort() emits finished, and by then guardedJob is
    // already null, so the handler only frees the reply.
    connect(job, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [guardedJob, reply, webUrl] {
        reply->deleteLater();
        if (!guardedJob)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray data = reply->readAll();
        // No status means no HTTP answer came, as when the connection failed. 404 gives
        // UrlNotFound; 500 or no status gives RequestFailed.
        if (!status.isValid() || status.toInt() >= 400) {
            qCDebug(lcPageResources) << "forward failed" << webUrl.toDisplayString(QUrl::RemoveQuery)
                                     << (status.isValid() ? QString::number(status.toInt())
                                                          : reply->errorString());
            guardedJob->fail(status.isValid() && status.toInt() == 404
                                 ? QWebEngineUrlRequestJob::UrlNotFound
                                 : QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        const QByteArray contentType = reply->rawHeader("Content-Type");
        // The comparison is exact: an image type with parameters after it is still passed to the
        // page but not cached.
        if (contentType == "image/png" || contentType == "image/jpeg")
            cacheImageDataInBackground(data, webUrl.toString(QUrl::FullyEncoded));
        auto *buffer = new QBuffer(guardedJob);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        guardedJob->reply(contentType, buffer);
    });
}
