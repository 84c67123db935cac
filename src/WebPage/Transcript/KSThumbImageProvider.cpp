/*
 * Chooses the cache key of a contact's chat image at construction and, in data(), turns the local
 * file into PNG bytes on a pool thread. The contact is read only on the calling thread; the worker
 * gets copies of the key and the path. The one result, bytes or an error, comes back through a
 * future watcher.
 */
#include "WebPage/Transcript/KSThumbImageProvider.h"

#include "Core/Chat/ContactAttachments.h"
#include "Store/Entities/AIDataContact.h"
#include "WebPage/SchemeHandleModal.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QUrl>
#include <QtConcurrent>

#include <cmath>

namespace {
KSThumbImageProvider::Result thumbnailOf(const QString &key, const std::optional<QString> &path)
{
    // The key dates from construction, the path from the data() call. A contact that had no file
    // at first is still refused here, even if it has one by now.
    if (!key.startsWith(QLatin1String("contact")) || !path)
        return KSThumbImageProviderError::invalidImage;
    // Qt's allocation limit bounds what a file may make us decode.
    const QImage source = QImageReader(*path).read();
    if (source.isNull())
        return KSThumbImageProviderError::invalidImage;
    const QImage thumbnail = KSThumbImageProvider::makeThumbnail(source);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (thumbnail.isNull() || !thumbnail.save(&buffer, "PNG"))
        return KSThumbImageProviderError::invalidImage;
    return png;
}
} // namespace

KSThumbImageProvider::KSThumbImageProvider(AIDataContact *contact)
    : m_contact(contact)
{
    if (const std::optional<QString> file = ContactAttachments::recentChatImageFileUrl(contact))
        m_cacheKey = SchemeHandleModal::contactImageCacheKey(QUrl::fromLocalFile(*file).toString());
    else if (!contact || contact->recentChatImageUrl().isEmpty())
        m_cacheKey = QStringLiteral("no");
    else
        m_cacheKey = contact->recentChatImageUrl() + QStringLiteral("-small");
}

void KSThumbImageProvider::data(QObject *context, Handler handler) const
{
    const std::optional<QString> path = ContactAttachments::recentChatImageFileUrl(m_contact);
    // As a child of `context` the watcher dies with it, which drops the delivery; otherwise it
    // deletes itself after the handler. The connection is made before setFuture() so that a quick
    // job's finished signal is not missed.
    auto *watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, context, [watcher, handler] {
        handler(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&thumbnailOf, m_cacheKey, path));
}

QSize KSThumbImageProvider::thumbnailSize(QSize source)
{
    if (source.isEmpty())
        return {};
    const double w = source.width();
    const double h = source.height();
    // 800x600 gives 160x120. For 4000x10 the height comes to 0.4 and would round to 0; the minimum
    // of 1 keeps the size from being empty.
    const auto rounded = [](double value) { return qMax(1, int(std::lround(value))); };
    return {rounded(qMin(side * w / h, double(side))), rounded(qMin(side * h / w, double(side)))};
}

QImage KSThumbImageProvider::makeThumbnail(const QImage &source)
{
    const QSize size = thumbnailSize(source.size());
    if (size.isEmpty())
        return {};
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
