#pragma once

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>

// The shared image cache: encoded image data by key, kept on disk across runs (XDG cache folder) with a
// small memory cache in front. The disk part is capped in all: past the cap the least recently used
// entries go. Safe to use from any thread.
class ImageCache
{
public:
    static constexpr qint64 kDefaultMaxDiskBytes = 200 * 1024 * 1024;

    explicit ImageCache(const QString &directory, qint64 maxDiskBytes = kDefaultMaxDiskBytes);

    // The program's cache, under <XDG cache>/<app>/images.
    static ImageCache &shared();

    void store(const QString &key, const QByteArray &data);
    // Empty when the key is not cached.
    QByteArray data(const QString &key);
    bool contains(const QString &key);
    void clear();

    QString directory() const { return m_directory; }

private:
    QString fileFor(const QString &key) const;
    // Drops the least recently used files until the disk part fits its cap again; under the lock.
    void trim();

    QString m_directory;
    qint64 m_maxDiskBytes;
    qint64 m_diskBytes = -1; // counted on first need
    QMutex m_mutex;
    QCache<QString, QByteArray> m_memory;
};
