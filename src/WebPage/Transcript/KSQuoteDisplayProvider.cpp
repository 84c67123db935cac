/*
 * Delivers an image that is already in the cache, looked up by its address. The constructor
 * derives the cache key once; image() takes a copy of it to a pool thread, does the lookup and the
 * decoding there, and queues the handler on the application object's thread.
 */
#include "WebPage/Transcript/KSQuoteDisplayProvider.h"

#include "WebPage/ImageCache.h"
#include "WebPage/SchemeHandleModal.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcQuoteDisplay, "orbel.page.images")

KSQuoteDisplayProvider::KSQuoteDisplayProvider(const QString &url)
    : m_url(url)
    , m_cacheKey(SchemeHandleModal::contactImageCacheKey(url))
{}

void KSQuoteDisplayProvider::image(QObject *context, std::function<void(const QImage &)> handler) const
{
    QPointer<QObject> target(context);
    // The job captures the key and not `this`, so the provider may be destroyed before the job
    // runs.
    QThreadPool::globalInstance()->start([target, key = m_cacheKey, handler = std::move(handler)] {
        const QByteArray data = ImageCache::shared().data(key);
        const QImage decoded = QImage::fromData(data);
        qCDebug(lcQuoteDisplay) << "cache" << key << (decoded.isNull() ? "miss" : "hit");
        // Back on the main thread, where `target` can be checked safely.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, handler, decoded] {
                if (target)
                    handler(decoded);
            },
            Qt::QueuedConnection);
    });
}
