#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

// An image that the page's resource handler has cached before, looked up by its address. It never
// downloads: an image not in the cache is simply not there.
class KSQuoteDisplayProvider
{
public:
    explicit KSQuoteDisplayProvider(const QString &url);

    QString url() const { return m_url; }
    // The contact image key of the address.
    QString cacheKey() const { return m_cacheKey; }

    // Reads and decodes the cached image off the main thread and hands it to `handler` on the main thread
    // (a null image when nothing usable is cached). Nothing is delivered once `context` is gone.
    void image(QObject *context, std::function<void(const QImage &)> handler) const;

private:
    QString m_url;
    QString m_cacheKey;
};
