#pragma once

#include "Foundation/Settings/SettingsStore.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

// The two settings stores: the program's standard settings and the app-group suite
// "ORBELGROUP.AppContext.data" (shared with the helper program), plus the per-user keys.
class UserDefaultHelper
{
public:
    static constexpr const char *kGroupSuite = "ORBELGROUP.AppContext.data";
    static constexpr const char *kNoUserId = "889";

    // The one instance, with both files in $XDG_CONFIG_HOME/Kestrune/.
    static UserDefaultHelper &shared();

    // An empty groupPath means the suite is absent (tests; a suite that cannot be opened).
    UserDefaultHelper(const QString &localPath, const QString &groupPath);

    SettingsStore &localStorage() { return *m_local; }
    SettingsStore *groupStorage() { return m_group.get(); }

    // The id of the held sign-in record; none means no record ("889" in keys).
    void setCurrentUserId(const std::optional<QString> &id);
    QString currentUserId() const;

    // name + user id; in the suite the stored key is its MD5 as 32 lower-case hex digits.
    QString userKey(const QString &name) const;
    QString groupUserKey(const QString &name) const;

    std::optional<QString> inviteLink() const;
    void setInviteLink(const QString &link);
    bool showedAdBar() const;
    void setShowedAdBar(bool showed);
    std::optional<QString> lastChatRobotID() const;
    void saveLastChatRobotID(const QString &id);

    // Stores a value in the standard settings; a null value removes the key.
    void setLocalValue(const QVariant &value, const QString &key);

    static QString md5(const QString &text);

private:
    std::unique_ptr<SettingsStore> m_local;
    std::unique_ptr<SettingsStore> m_group;
    mutable QMutex m_userMutex;
    std::optional<QString> m_userId;
};
