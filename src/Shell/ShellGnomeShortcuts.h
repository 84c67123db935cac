#pragma once

#include "Platform/Wayland/GnomeCustomShortcuts.h"

#include <QHash>
#include <QObject>

class GlobalStatus;
class ShellDesktopHotKeys;

// The two hot keys as GNOME custom shortcuts (GNOME on Wayland has no global-shortcut interface): added by
// the Shortcuts page's button with the recorded chords running the program's commands, kept in step with
// every change of a chord once added, and shown in the captions while they are there.
class ShellGnomeShortcuts : public QObject
{
    Q_OBJECT
public:
    ShellGnomeShortcuts(GlobalStatus &status, ShellDesktopHotKeys &hotKeys,
                        GnomeCustomShortcuts gnome = GnomeCustomShortcuts(), QObject *parent = nullptr);
    ~ShellGnomeShortcuts() override;

    // Adds (or updates) both; the words of a failure, or empty.
    QString add();

private:
    QList<GnomeCustomShortcuts::Entry> entries() const;
    void follow();

    GlobalStatus &m_status;
    ShellDesktopHotKeys &m_hotKeys;
    GnomeCustomShortcuts m_gnome;
    QHash<QString, QString> m_written;
    QList<int> m_subscriptions;
};
