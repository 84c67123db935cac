#pragma once

#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QVariant>

// One key-value store of settings in an INI file, usable from any thread. The file is readable by its
// owner only (0600). valueChanged() is emitted on the writing thread after every write or removal.
// What cannot serve as the file (a folder, bytes that are not settings, a link out of the user's folders,
// even a dangling one) is renamed aside with the date, logged once, and the store starts with defaults.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    explicit SettingsStore(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_path; }

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    bool contains(const QString &key) const;
    // A null value removes the key.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Removes every key.
    void clear();
    // Writes the file out now.
    void synchronize();

    // Typed reads with the store's defaults: wrong types read as the default.
    bool boolValue(const QString &key, bool defaultValue = false) const;
    int intValue(const QString &key, int defaultValue = 0) const;
    double doubleValue(const QString &key, double defaultValue = 0) const;
    std::optional<QString> stringValue(const QString &key) const;

    // The properties every store carries.
    QByteArray userLoginInfo() const;
    void setUserLoginInfo(const QByteArray &data);
    bool autoSearch() const;
    void setAutoSearch(bool on);

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    void restrictPermissions();

    QString m_path;
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
