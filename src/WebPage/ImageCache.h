#pragma once

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>

// The shared image cache: encoded image data by key, kept on disk across runs (XDG cache folder) with a
// small memory cache in front. Safe to use from any thread.
class ImageCache
{
public:
    explicit ImageCache(const QString &directory);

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

    QString m_directory;
    QMutex m_mutex;
    QCache<QString, QByteArray> m_memory;
};
