#pragma once

#include "Foundation/LoginItemSwitch.h"

#include <QString>

// Open at login through an XDG autostart entry ($XDG_CONFIG_HOME/autostart/<name>.desktop) that starts the
// helper program by its installed path.
class XdgAutostartEntry : public LoginItemSwitch
{
public:
    static constexpr const char *kFileName = "orbel-login-helper.desktop";
    // An entry is a few lines; a larger file is read only this far.
    static constexpr qint64 kMaxEntrySize = 64 * 1024;

    explicit XdgAutostartEntry(const QString &helperPath);

    QString filePath() const;
    // True only when the entry is ours (its Exec names the helper), not Hidden=true, and the helper exists
    // as an executable file.
    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;

    // The program path quoted for a desktop entry's Exec key.
    static QString quotedExec(const QString &path);

private:
    QString m_helperPath;
};
