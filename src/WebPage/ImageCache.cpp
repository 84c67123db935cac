#include "WebPage/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcImageCache, "orbel.imagecache")

namespace {
constexpr qsizetype memoryBytes = 32 * 1024 * 1024;
}

ImageCache::ImageCache(const QString &directory)
    : m_directory(directory)
    , m_memory(memoryBytes)
{
    QDir().mkpath(m_directory);
}

ImageCache &ImageCache::shared()
{
    static ImageCache cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/images"));
    return cache;
}

QString ImageCache::fileFor(const QString &key) const
{
    // Keys are addresses; their hash makes a safe file name.
    return m_directory + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void ImageCache::store(const QString &key, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_memory.insert(key, new QByteArray(data), data.size());
    QSaveFile file(fileFor(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        qCWarning(lcImageCache) << "cannot write cached image" << file.fileName() << file.errorString();
}

QByteArray ImageCache::data(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    if (const QByteArray *cached = m_memory.object(key))
        return *cached;
    QFile file(fileFor(key));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty())
        m_memory.insert(key, new QByteArray(bytes), bytes.size());
    return bytes;
}

bool ImageCache::contains(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    return m_memory.contains(key) || QFile::exists(fileFor(key));
}

void ImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_memory.clear();
    QDir dir(m_directory);
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}
