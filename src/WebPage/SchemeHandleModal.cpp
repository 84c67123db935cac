/*
 * Answers the page's requests from built-in files, the avatar folder, the image cache or the
 * network. requestStarted() lets PageResource choose the source, and local sources are answered
 * before it returns. A network answer runs through forward(), which sends the request, bound(),
 * which stops it on time, type or size, and finishForward(), which judges the result and may call
 * forward() again for a redirect. Fetched PNG and JPEG images are scaled and stored on a worker
 * thread for later requests. Providers, path prefixes and limits are shared by all handlers.
 */
#include "WebPage/SchemeHandleModal.h"

#include "Core/Prompts/PromptIcons.h"
#include "Foundation/FolderPaths.h"
#include "Service/ServiceAddress.h"
#include "Store/Values/AvatarObj.h"
#include "WebPage/ImageCache.h"
#include "WebPage/PageAddress.h"
#include "WebPage/PageResource.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPageResources, "orbel.page.resources")

namespace {

// Redirects a credentialed forward follows before it gives up (the network layer's own limit is higher).
constexpr int maxRedirects = 10;

// One provider for the whole process, made on first use. Until one is set it is an empty function,
// so callers test it before calling it.
SchemeHandleModal::PromptIconProvider &promptIconProvider()
{
    static SchemeHandleModal::PromptIconProvider provider;
    return provider;
}

SchemeHandleModal::CredentialProvider &credentialProvider()
{
    static SchemeHandleModal::CredentialProvider provider;
    return provider;
}

QStringList &serviceImagePaths()
{
    static QStringList prefixes = SchemeHandleModal::defaultServiceImagePaths();
    return prefixes;
}

SchemeHandleModal::FetchLimits &fetchLimits()
{
    static SchemeHandleModal::FetchLimits limits;
    return limits;
}

// Why a forwarded reply was stopped (a property of the reply, read when it finishes).
const char kStopped[] = "orbelStopped";

// Taken once when a request is first forwarded and then handed from hop to hop, so a chain of
// redirects shares one time limit.
QDeadlineTimer newDeadline()
{
    return QDeadlineTimer(fetchLimits().deadlineMs);
}

bool isImageType(const QByteArray &contentType)
{
    return contentType.trimmed().toLower().startsWith("image/");
}

// A missing file and an empty one both give empty data, and the callers treat the two alike.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Icons in the page are drawn at 16 points: the double-size asset keeps them sharp on HiDPI screens.
QByteArray readIconAsset(const QString &name)
{
    const QByteArray sharp = readFile(SchemeHandleModal::assetPath(name + QStringLiteral("@2x")));
    return sharp.isEmpty() ? readFile(SchemeHandleModal::assetPath(name)) : sharp;
}

// The sign-in credential for a request to one of the service's image paths; empty for every other path of
// its origin (its API) and every other address.
QByteArray credentialFor(const QUrl &url)
{
    if (!credentialProvider() || !AINetwork::isServiceURL(url, PageAddress::serviceBaseUrl()))
        return QByteArray();
    // The path is cleaned before the prefixes are compared: /images/../account becomes /account
    // and gets no credential, though its text starts with /images/.
    const QString path = QDir::cleanPath(url.path());
    const bool imagePath = std::any_of(serviceImagePaths().cbegin(), serviceImagePaths().cend(),
                                       [&path](const QString &prefix) { return path.startsWith(prefix); });
    return imagePath ? credentialProvider()().toUtf8() : QByteArray();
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
    : QObject(parent)
{
    // Governs requests sent without a credential: the network layer follows their redirects
    // itself, except from https to http. forward() overrides it for credentialed ones.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void SchemeHandleModal::setPromptIconProvider(PromptIconProvider provider)
{
    promptIconProvider() = std::move(provider);
}

void SchemeHandleModal::setServiceCredentialProvider(CredentialProvider provider)
{
    credentialProvider() = std::move(provider);
}

QStringList SchemeHandleModal::defaultServiceImagePaths()
{
    return {QStringLiteral("/images/"), QStringLiteral("/uploads/")};
}

void SchemeHandleModal::setServiceImagePaths(const QStringList &prefixes)
{
    // Replaces the whole list, defaults included; a prefix left out no longer gets the credential.
    serviceImagePaths() = prefixes;
}

void SchemeHandleModal::setFetchLimits(const FetchLimits &limits)
{
    // Limits are read as each fetch starts, so a change reaches the next hop of a running request,
    // while that request's deadline stays as it was.
    fetchLimits() = limits;
}

QString SchemeHandleModal::assetPath(const QString &name)
{
    return QStringLiteral(":/images/") + name + QStringLiteral(".png");
}

QString SchemeHandleModal::contactImageCacheKey(const QString &urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return QStringLiteral("contact") + urlText;
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The host, folders and query play no part in the key: an address ending in /a/face.png?v=2
    // gives contactface.png, the same as the bare text face.png.
    return QStringLiteral("contact") + (segments.isEmpty() ? url.path() : segments.last());
}

void SchemeHandleModal::cacheImageDataInBackground(const QByteArray &data, const QString &urlText)
{
    // The bytes and the address are captured by value, because the caller's reply may be gone
    // before the worker runs.
    QThreadPool::globalInstance()->start([data, urlText] {
        ImageCache &cache = ImageCache::shared();
        cache.store(contactImageCacheKey(urlText), data);
        QImage image = QImage::fromData(data);
        // The original bytes are already stored by now; data that does not decode just gets no
        // small copy.
        if (image.isNull())
            return;
        // The picture is fitted inside 640 by 400 with its proportions kept: 1280 by 400 becomes
        // 640 by 200, and 800 by 1000 becomes 320 by 400. Smaller ones are not enlarged, only
        // encoded again as PNG.
        if (image.width() > 640 || image.height() > 400)
            image = image.scaled(QSize(640, 400), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // This key must match PageResource::smallImageKey(), which adds the same suffix to the
        // fully encoded web address; otherwise requestStarted() would not find the copy.
        if (image.save(&buffer, "PNG"))
            cache.store(urlText + QStringLiteral("-small"), png);
    });
}

void SchemeHandleModal::requestStarted(PageRequestJob *job)
{
    const PageResource resource(job->requestUrl(), PageAddress::serviceBaseUrl());
    const QString bundlePath = resource.bundlePath();
    const bool bundleHasFile = !bundlePath.isEmpty() && QFile::exists(bundlePath);
    // The cache is asked only for extensions that may be answered from it, which spares the other
    // requests a disk lookup.
    const bool cacheHasSmall = resource.mayUseImageCache() && resource.webUrl().isValid() &&
                               ImageCache::shared().contains(resource.smallImageKey());

    switch (resource.decide(bundleHasFile, cacheHasSmall)) {
    case PageResource::Source::Refused:
        qCDebug(lcPageResources) << "refused" << job->requestUrl().toDisplayString(QUrl::RemoveQuery);
        job->fail(PageRequestJob::RequestDenied);
        return;
    case PageResource::Source::Avatar:
        answerAvatar(job, resource);
        return;
    case PageResource::Source::PromptIcon:
        answerPromptIcon(job, resource.folderName());
        return;
    case PageResource::Source::Bundle: {
        const QByteArray data = readFile(bundlePath);
        if (data.isEmpty())
            job->fail(PageRequestJob::UrlNotFound);
        else
            answer(job, withCharset(PageResource::mimeType(resource.ext())), data);
        return;
    }
    case PageResource::Source::CachedImage: {
        // The entry can be trimmed by a worker's store between the contains() check and this read,
        // so empty data leads to a normal fetch.
        const QByteArray png = ImageCache::shared().data(resource.smallImageKey());
        if (!png.isEmpty()) {
            // The cached copy is always PNG, whatever the address's extension says.
            answer(job, QByteArrayLiteral("image/png"), png);
            return;
        }
        forward(job, resource.webUrl(), resource.webUrl(), maxRedirects, newDeadline());
        return;
    }
    case PageResource::Source::Forward:
        forward(job, resource.webUrl(), resource.webUrl(), maxRedirects, newDeadline());
        return;
    }
}

// Tries a built-in asset, then the avatar folder, then the web. A name such as robot looks for the
// asset robot.png; a file path normally matches no asset and moves on, and a request on another
// host has no folder name and skips both local steps.
void SchemeHandleModal::answerAvatar(PageRequestJob *job, const PageResource &resource)
{
    if (!resource.folderName().isEmpty()) {
        const QByteArray image = readFile(assetPath(resource.folderName()));
        if (!image.isEmpty()) {
            answer(job, PageResource::mimeType(QStringLiteral("avatar")).toUtf8(), image);
            return;
        }
    }
    // A custom bot's picture: a file of the avatar folder, and nothing outside it (links and dots resolved).
    const QString folder = AvatarObj::avatarImagesDirectory();
    const QString path = resource.avatarFilePath();
    // The added slash keeps a sibling out: with the folder /data/avatars, the path
    // /data/avatars2/x does not match.
    if (!path.isEmpty() && path.startsWith(folder + QLatin1Char('/'))) {
        const QString file = FolderPaths::existingFileInside(path, folder);
        const QByteArray image = file.isEmpty() ? QByteArray() : readFile(file);
        // The type is read from the content, since the request's extension is avatar and says
        // nothing about the format.
        const QMimeType type = QMimeDatabase().mimeTypeForData(image);
        if (image.isEmpty() || !type.name().startsWith(QLatin1String("image/")))
            job->fail(PageRequestJob::UrlNotFound);
        else
            answer(job, type.name().toUtf8(), image);
        return;
    }
    // ... or an image address, through the image cache like any other web image.
    const QUrl web = resource.avatarWebUrl();
    if (!web.isValid()) {
        job->fail(PageRequestJob::UrlNotFound);
        return;
    }
    // The key is built from the address without .avatar, the same one that forward() receives
    // below and later stores the small copy under.
    const QByteArray cached =
        ImageCache::shared().data(web.toString(QUrl::FullyEncoded) + QStringLiteral("-small"));
    if (!cached.isEmpty()) {
        answer(job, QByteArrayLiteral("image/png"), cached);
        return;
    }
    forward(job, web, web, maxRedirects, newDeadline());
}

// A known tool icon comes from the assets. Any other name, or a tool icon whose asset is missing,
// goes to the provider, and the placeholder is used when that has nothing either.
void SchemeHandleModal::answerPromptIcon(PageRequestJob *job, const QString &name)
{
    if (PromptIcons::toolIconNames().contains(name)) {
        const QByteArray image = readIconAsset(name);
        if (!image.isEmpty()) {
            answer(job, QByteArrayLiteral("image/png"), image);
            return;
        }
    }
    const QByteArray svg = promptIconProvider() ? promptIconProvider()(name) : QByteArray();
    if (!svg.isEmpty()) {
        answer(job, QByteArrayLiteral("image/svg+xml;charset=UTF-8"), svg);
        return;
    }
    // A prompt chip never shows an empty icon slot.
    const QByteArray placeholder = readIconAsset(QLatin1String(promptIconPlaceholder));
    if (placeholder.isEmpty())
        job->fail(PageRequestJob::UrlNotFound);
    else
        answer(job, QByteArrayLiteral("image/png"), placeholder);
}

void SchemeHandleModal::answer(PageRequestJob *job, const QByteArray &mimeType, const QByteArray &data)
{
    // The job owns the buffer, so the body lives as long as the request it answers. The data has
    // to be set before opening, because QBuffer ignores setData() on an open buffer.
    auto *buffer = new QBuffer(job);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeType, buffer);
}

// webUrl is the address the page asked for and stays the same through redirects, for the log and
// the cache key; fetchUrl is the hop being fetched now. The credential is worked out afresh from
// fetchUrl on every call.
void SchemeHandleModal::forward(PageRequestJob *job, const QUrl &webUrl, const QUrl &fetchUrl,
                                int redirectsLeft, const QDeadlineTimer &deadline)
{
    // Redirect targets handled by finishForward() pass through here too, so a hop to a file
    // address, for instance, is denied.
    if (fetchUrl.scheme() != QLatin1String("http") && fetchUrl.scheme() != QLatin1String("https")) {
        job->fail(PageRequestJob::RequestDenied);
        return;
    }
    QNetworkRequest request(fetchUrl);
    // The network layer's cache is bypassed; reuse of fetched images rests on ImageCache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const QByteArray credential = credentialFor(fetchUrl);
    if (!credential.isEmpty()) {
        request.setRawHeader("Authorization", credential);
        // The network layer would carry the header along to wherever a redirect points.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkReply *reply = m_network.get(request);
    bound(reply, deadline);
    // The page may stop the request (and the engine delete the job) before the reply comes.
    QPointer<PageRequestJob> guardedJob(job);
    // Qt clears guarded pointers before it emits destroyed(), so when the abort finishes the
    // reply, guardedJob is already null and nothing is answered on a dying job.
    connect(job, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this,
            [this, guardedJob, reply, webUrl, fetchUrl, redirectsLeft, deadline] {
                // Scheduled before the job is checked, so the reply is freed even when nobody
                // waits for it.
                reply->deleteLater();
                if (guardedJob)
                    finishForward(guardedJob, reply, webUrl, fetchUrl, redirectsLeft, deadline);
            });
}

// Sets the limits on a reply just started. A breach leaves its reason on the reply and aborts it,
// and finishForward() turns that into a failed job.
void SchemeHandleModal::bound(QNetworkReply *reply, const QDeadlineTimer &deadline)
{
    const FetchLimits limits = fetchLimits();
    auto stop = [reply](const char *why) {
        // The first reason wins; later signals of the same reply must not overwrite it.
        if (reply->property(kStopped).isValid())
            return;
        // Set before the abort, because abort() emits finished() and finishForward() looks for the
        // reason there.
        reply->setProperty(kStopped, QByteArray(why));
        reply->abort();
    };
    // If earlier hops used 8 seconds of a 10-second deadline, this one gets 2; with nothing left,
    // the timer fires as soon as the event loop runs. The reply is the timer's context, so a
    // deleted reply is not touched.
    QTimer::singleShot(int(qMax<qint64>(0, deadline.remainingTime())), reply, [stop] { stop("timed out"); });
    // The body is read at its end: the network thread holds no more than the cap and a little over (to see
    // it passed), however fast the other side sends.
    reply->setReadBufferSize(limits.maxBody + 1024 * 1024);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, max = limits.maxBody] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Redirects and errors often carry an HTML body; they are left to finishForward(), which
        // reports them by their status.
        if (status.toInt() / 100 != 2)
            return;
        // A missing length header reads as 0 and passes here; the check on arriving data below
        // then enforces the cap.
        if (!isImageType(reply->rawHeader("Content-Type")))
            stop("not an image");
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > max)
            stop("too large");
    });
    // Judged on each arrival: the progress signal is rate-limited, and once the buffer is full nothing more
    // arrives to report.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, stop, max = limits.maxBody] {
        // Nothing is read from the reply until it finishes, so the bytes available are the whole
        // body received so far.
        if (reply->bytesAvailable() > max)
            stop("too large");
    });
}

void SchemeHandleModal::finishForward(PageRequestJob *job, QNetworkReply *reply, const QUrl &webUrl,
                                      const QUrl &fetchUrl, int redirectsLeft, const QDeadlineTimer &deadline)
{
    // Comes first because a stopped reply can already have status 200, and its partial body would
    // otherwise be taken for a complete image.
    if (const QVariant stopped = reply->property(kStopped); stopped.isValid()) {
        qCWarning(lcPageResources).noquote()
            << "image" << webUrl.toDisplayString(QUrl::RemoveQuery) << "refused:" << stopped.toByteArray();
        job->fail(PageRequestJob::RequestFailed);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QUrl redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status.isValid() && status.toInt() / 100 == 3 && redirect.isValid()) {
        // A redirect the network layer left to us (a credentialed request's, or one it refused): the
        // next hop carries the credential only if it stays on the service's origin, and never goes
        // from https to http.
        const QUrl next = fetchUrl.resolved(redirect);
        // Starting from 10, ten redirects are followed here and the eleventh is refused.
        if (redirectsLeft > 0 &&
            !(fetchUrl.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))) {
            forward(job, webUrl, next, redirectsLeft - 1, deadline);
            return;
        }
        qCDebug(lcPageResources) << "redirect refused" << webUrl.toDisplayString(QUrl::RemoveQuery);
        job->fail(PageRequestJob::RequestFailed);
        return;
    }
    // No status means that no HTTP answer came at all, such as a failed connection; the reply's
    // error text is logged in its place.
    if (!status.isValid() || status.toInt() >= 400) {
        qCDebug(lcPageResources) << "forward failed" << webUrl.toDisplayString(QUrl::RemoveQuery)
                                 << (status.isValid() ? QString::number(status.toInt())
                                                      : reply->errorString());
        job->fail(status.isValid() && status.toInt() == 404 ? PageRequestJob::UrlNotFound
                                                            : PageRequestJob::RequestFailed);
        return;
    }
    const QByteArray contentType = reply->rawHeader("Content-Type");
    // bound() checks the type of 2xx replies only; this covers whatever other status gets this
    // far.
    if (!isImageType(contentType)) {
        qCDebug(lcPageResources) << "not an image" << webUrl.toDisplayString(QUrl::RemoveQuery);
        job->fail(PageRequestJob::RequestFailed);
        return;
    }
    const QByteArray data = reply->readAll();
    // Only these exact types are cached; a header with parameters after the type does not match.
    // The key is the address first asked for, so after a redirect the next request for it finds
    // the copy without repeating the hops.
    if (contentType == "image/png" || contentType == "image/jpeg")
        cacheImageDataInBackground(data, webUrl.toString(QUrl::FullyEncoded));
    // The page gets the image as it arrived, under its own type; the scaled PNG serves later
    // requests only.
    auto *buffer = new QBuffer(job);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}
