/*
 * Keeps image bytes under string keys in a folder, with a 32 MiB memory cache in front. A store
 * writes both copies and then trims the folder to its cap; a read prefers memory but still touches
 * the file, since file times decide which entries go first. One mutex guards the public operations
 * on the contents, and the running byte count stays at -1 until the first trim has measured the
 * folder.
 */
#include "WebPage/ImageCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcImageCache, "orbel.imagecache")

namespace {
constexpr qsizetype memoryBytes = 32 * 1024 * 1024;
}

ImageCache::ImageCache(const QString &directory, qint64 maxDiskBytes)
    : m_directory(directory)
    , m_maxDiskBytes(maxDiskBytes)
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
    if (data.size() > m_maxDiskBytes) {
        qCWarning(lcImageCache) << "image of" << data.size() << "bytes not cached (the cache holds"
                                << m_maxDiskBytes << ")";
        return;
    }
    // The cache owns the new array and deletes it at once if it costs more than the whole memory
    // limit, so a 40 MiB image is kept on disk only.
    m_memory.insert(key, new QByteArray(data), data.size());
    const QString path = fileFor(key);
    const qint64 before = QFileInfo(path).size();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcImageCache) << "cannot write cached image" << file.fileName() << file.errorString();
        return;
    }
    // Replacing a 300-byte file with 500 bytes adds 200. A count still at -1 is left alone,
    // because trim() is about to measure the folder with the new file already in it.
    if (m_diskBytes >= 0)
        m_diskBytes += data.size() - before;
    trim();
}

QByteArray ImageCache::data(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    QFile file(fileFor(key));
    // Opened even when memory has the bytes, because the file time can only be set through an open
    // file.
    const bool onDisk = file.open(QIODevice::ReadOnly);
    // A use makes the entry the most recently used: its file's time is what trim() goes by.
    if (onDisk)
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    if (const QByteArray *cached = m_memory.object(key))
        return *cached;
    if (!onDisk)
        return QByteArray();
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty())
        m_memory.insert(key, new QByteArray(bytes), bytes.size());
    return bytes;
}

void ImageCache::trim()
{
    if (m_diskBytes < 0) {
        m_diskBytes = 0;
        for (const QFileInfo &info : QDir(m_directory).entryInfoList(QDir::Files))
            m_diskBytes += info.size();
    }
    if (m_diskBytes <= m_maxDiskBytes)
        return;
    // Oldest first.
    const QFileInfoList files = QDir(m_directory).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    // With a cap of 100 and files of 60, 30 and 40 bytes from oldest to newest, the count is 130;
    // removing the first leaves 70 and ends the loop.
    for (const QFileInfo &info : files) {
        if (m_diskBytes <= m_maxDiskBytes)
            break;
        if (QFile::remove(info.filePath()))
            m_diskBytes -= info.size();
    }
    m_memory.clear(); // what remains in memory may have left the disk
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
    m_diskBytes = 0;
}
