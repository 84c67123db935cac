/*
 * Keeps settings in one INI file through a QSettings that a mutex guards. Construction first
 * judges what lies at the path and renames it away if it cannot serve, then creates the file,
 * narrows its rights and only then opens it. Reads and writes hold the lock just for the QSettings
 * call, and change signals go out after it is released, so a slot may call back into the store.
 * The typed reads go through value() and parse its text.
 */
#include "Foundation/Settings/SettingsStore.h"

#include "Foundation/Settings/PrivateFiles.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Why what lies at `path` cannot serve as a settings file; empty when it can, or when nothing is there.
QString damage(const QString &path)
{
    const QFileInfo info(path);
    // Writing through a link would overwrite whatever it leads to.
    if (info.isSymLink())
        return QStringLiteral("a link");
    // The link test has to come first: exists() follows links, so a dangling one would pass here
    // as nothing there.
    if (!info.exists())
        return {};
    if (!info.isFile())
        return QStringLiteral("not a file");
    QFile file(path);
    // A file that cannot be opened cannot be judged, so it is left in place.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // NUL is valid UTF-8, so the decoder reports no error for it and it needs its own test.
    if (utf8.hasError() || text.contains(QChar(0)))
        return QStringLiteral("not text");
    if (QSettings(path, QSettings::IniFormat).status() == QSettings::FormatError)
        return QStringLiteral("not in the settings format");
    return {};
}

// Renames what lies at `path` to a dated name beside it, so that nothing of it is lost.
void setAside(const QString &path, const QString &why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    // A second file set aside within the same second gets "-2", the next "-3". isSymLink() catches
    // a dangling link holding the name, which exists() misses.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (QDir().rename(path, aside))
        qCWarning(lcSettings).noquote() << "settings file" << path << "is" << why << "- kept as" << aside
                                        << "and started anew with the defaults";
    else
        qCWarning(lcSettings).noquote()
            << "settings file" << path << "is" << why << "and cannot be set aside; the defaults are used";
}
} // namespace

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    if (const QString why = damage(filePath); !why.isEmpty())
        setAside(filePath, why);
    // Created with owner-only rights and never through a link; atomic rewrites keep the rights.
    PrivateFiles::create(filePath);
    restrictPermissions();
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

// Takes no lock, as synchronize() calls it with m_mutex held and the mutex is not recursive.
void SettingsStore::restrictPermissions()
{
    PrivateFiles::restrict(m_path);
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key, defaultValue);
}

bool SettingsStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    // remove() locks and emits by itself, so it is called before this method takes the lock.
    if (value.isNull()) {
        remove(key);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_settings->setValue(key, value);
    }
    Q_EMIT valueChanged(key);
}

void SettingsStore::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_settings->remove(key);
    }
    Q_EMIT valueChanged(key);
}

void SettingsStore::clear()
{
    // The names are taken before clear(), under the same lock, so that each removed key gets its
    // signal.
    QStringList keys;
    {
        QMutexLocker lock(&m_mutex);
        keys = m_settings->allKeys();
        m_settings->clear();
    }
    for (const QString &key : std::as_const(keys))
        Q_EMIT valueChanged(key);
}

void SettingsStore::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    restrictPermissions();
}

bool SettingsStore::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    // INI files keep no types: accept the texts QSettings writes for booleans and numbers.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

int SettingsStore::intValue(const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails to parse just like "12.5" or a number beyond
    // int, and so gives the default.
    const int n = value(key).toString().toInt(&ok);
    return ok ? n : defaultValue;
}

double SettingsStore::doubleValue(const QString &key, double defaultValue) const
{
    bool ok = false;
    const double n = value(key).toString().toDouble(&ok);
    return ok ? n : defaultValue;
}

std::optional<QString> SettingsStore::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    // QSettings reads an INI value with unquoted commas as a string list; such a value is no
    // single string.
    if (!v.isValid() || v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList ||
        v.typeId() == QMetaType::QVariantMap)
        return std::nullopt;
    return v.toString();
}

QByteArray SettingsStore::userLoginInfo() const
{
    return value(SettingsKeys::userLoginInfo).toByteArray();
}

void SettingsStore::setUserLoginInfo(const QByteArray &data)
{
    // In Qt 6 a QVariant holding a null QByteArray is not itself null, so the null case is passed
    // as an empty QVariant to remove the key. An empty but non-null array is stored.
    setValue(SettingsKeys::userLoginInfo, data.isNull() ? QVariant() : QVariant(data));
}

bool SettingsStore::autoSearch() const
{
    return boolValue(SettingsKeys::autoSearch);
}

void SettingsStore::setAutoSearch(bool on)
{
    setValue(SettingsKeys::autoSearch, on);
}
