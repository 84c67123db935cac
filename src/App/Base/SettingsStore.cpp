/*
 * Wraps an INI file with owner-only rights, a mutex around the access to QSettings and a change
 * signal that names the key. The constructor prepares the folder and the file before QSettings
 * opens it. Changes go through setValue() and remove(), which release the mutex before they emit;
 * the typed getters go through value() and convert its text. synchronize() writes the file out and
 * then sets the rights again.
 */
#include "App/Base/SettingsStore.h"

#include "App/Base/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // Create the file first with owner-only rights; later atomic rewrites keep the existing rights.
    if (!QFile::exists(filePath)) {
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    // Also narrows the rights of a file that was there before.
    restrictPermissions();
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

void SettingsStore::restrictPermissions()
{
    if (QFile::exists(m_path))
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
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
    // A null value deletes the key, and remove() emits the signal, so this path must not emit a
    // second one.
    if (value.isNull()) {
        remove(key);
        return;
    }
    {
        // The lock ends with this block, so a directly connected slot can call value() without
        // meeting a mutex that is still held.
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

void SettingsStore::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    // Applied again because sync() may have written the file anew.
    restrictPermissions();
}

bool SettingsStore::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    // INI files keep no types: accept the texts QSettings writes for booleans and numbers.
    const QString text = v.toString().trimmed().toLower();
    // Trimming and lower case make " TRUE " count as true. A text outside these four, such as
    // "yes", gives the default.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

int SettingsStore::intValue(const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, fails to convert and gives the default; so does "12.5",
    // which is no integer.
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
    // Lists and maps have no single text. An INI value with unquoted commas reads back as a list,
    // so it gives nullopt as well.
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
    // A null array becomes an invalid QVariant, so that setValue() removes the key; an empty array
    // that is not null is stored.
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
