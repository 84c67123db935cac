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
    // Turning on writes the entry and succeeds only when it reads back naming the helper; a helper path
    // that cannot be written as one Exec line is refused and leaves any entry as it was.
    bool setEnabled(bool enabled) override;

    // Whether the path can stand in an Exec line: not empty, no line breaks or other control characters.
    static bool canBeWritten(const QString &path);

    // The program path quoted for a desktop entry's Exec key.
    static QString quotedExec(const QString &path);

private:
    // The main group names our helper in Exec and is not hidden.
    bool entryStartsHelper() const;

    QString m_helperPath;
};
