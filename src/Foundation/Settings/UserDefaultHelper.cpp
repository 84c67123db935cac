/*
 * Opens the local and the group settings file once and maps per-user values onto keys in them.
 * Each per-user key is built from a name and the user id current at the moment of the call, so
 * changing the id switches the values seen without moving or deleting stored ones. Without a group
 * store, its reads give none or false and its writes do nothing.
 */
#include "Foundation/Settings/UserDefaultHelper.h"

#include "Foundation/Settings/PrivateFiles.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsLog.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

UserDefaultHelper &UserDefaultHelper::shared()
{
    static UserDefaultHelper helper = [] {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            QStringLiteral("/Kestrune");
        const QString group = dir + QStringLiteral("/%1.conf").arg(QLatin1String(kGroupSuite));
        // The folder is made first, so that the writability test sees it. Failure costs only the
        // group store; the local one is opened regardless.
        const bool groupUsable = PrivateFiles::makeFolder(dir) && QFileInfo(dir).isWritable();
        if (!groupUsable)
            qCWarning(lcSettings) << "app-group settings cannot be opened in" << dir;
        // The QMutex member rules out copying and moving; returning the temporary directly lets
        // the lambda build the object in place.
        return UserDefaultHelper(dir + QStringLiteral("/Orbel.conf"), groupUsable ? group : QString());
    }();
    return helper;
}

UserDefaultHelper::UserDefaultHelper(const QString &localPath, const QString &groupPath)
    : m_local(std::make_unique<SettingsStore>(localPath))
    , m_group(groupPath.isEmpty() ? nullptr : std::make_unique<SettingsStore>(groupPath))
{}

void UserDefaultHelper::setCurrentUserId(const std::optional<QString> &id)
{
    QMutexLocker lock(&m_userMutex);
    m_userId = id;
}

QString UserDefaultHelper::currentUserId() const
{
    QMutexLocker lock(&m_userMutex);
    return m_userId.value_or(QString::fromLatin1(kNoUserId));
}

QString UserDefaultHelper::userKey(const QString &name) const
{
    // Without an id, the name "a" gives "a889".
    return name + currentUserId();
}

QString UserDefaultHelper::groupUserKey(const QString &name) const
{
    return md5(userKey(name));
}

QString UserDefaultHelper::md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::optional<QString> UserDefaultHelper::inviteLink() const
{
    if (!m_group)
        return std::nullopt;
    return m_group->stringValue(groupUserKey(SettingsKeys::inviteLink));
}

void UserDefaultHelper::setInviteLink(const QString &link)
{
    if (!m_group)
        return;
    m_group->setValue(groupUserKey(SettingsKeys::inviteLink), link);
    // Written out at once, so that another process reading the file can see it.
    m_group->synchronize();
}

bool UserDefaultHelper::showedAdBar() const
{
    return m_group && m_group->boolValue(groupUserKey(SettingsKeys::showedAdBar));
}

void UserDefaultHelper::setShowedAdBar(bool showed)
{
    if (!m_group)
        return;
    m_group->setValue(groupUserKey(SettingsKeys::showedAdBar), showed);
    m_group->synchronize();
}

std::optional<QString> UserDefaultHelper::lastChatRobotID() const
{
    return m_local->stringValue(userKey(SettingsKeys::lastChatRobotID));
}

void UserDefaultHelper::saveLastChatRobotID(const QString &id)
{
    m_local->setValue(userKey(SettingsKeys::lastChatRobotID), id);
    m_local->synchronize();
}

void UserDefaultHelper::setLocalValue(const QVariant &value, const QString &key)
{
    // The key is used as given, without a user id, and the write to disk is left to QSettings.
    m_local->setValue(key, value);
}
