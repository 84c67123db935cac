/*
 * Writes the two hot keys as GNOME custom shortcuts and rewrites them when their chords change.
 * m_written maps each shortcut known to be there to its last recorded chord: the constructor fills
 * it from what the desktop already has, add() fills it for both, and follow() compares against it.
 * ShellDesktopHotKeys is told of each one so that its caption fits.
 */
#include "Shell/ShellGnomeShortcuts.h"

#include "App/GlobalStatus.h"
#include "Foundation/Keys/HotKeyChord.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Platform/Wayland/TriggerText.h"
#include "Shell/ShellDesktopHotKeys.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGnomeShortcuts, "orbel.shell.gnomeshortcuts")

ShellGnomeShortcuts::ShellGnomeShortcuts(GlobalStatus &status, ShellDesktopHotKeys &hotKeys,
                                         GnomeCustomShortcuts gnome, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_hotKeys(hotKeys)
    , m_gnome(std::move(gnome))
{
    // This must come before the subscriptions, which call follow() at once. Shortcuts found here
    // are recorded with the current chord, so that first call finds no difference and writes
    // nothing.
    const QStringList present = m_gnome.present({QStringLiteral("quick-ask"), QStringLiteral("side-bar")});
    for (const GnomeCustomShortcuts::Entry &entry : entries()) {
        if (present.contains(entry.id)) {
            m_written.insert(entry.id, entry.binding);
            m_hotKeys.setBoundElsewhere(entry.id, true);
        }
    }
    // A change of chord updates the shortcuts once they are there (current values: the first is now).
    m_subscriptions = {status.askSortcutsChanged.subscribe(this, [this](bool) { follow(); }),
                       status.sidebarSortcutsChanged.subscribe(this, [this](bool) { follow(); })};
}

ShellGnomeShortcuts::~ShellGnomeShortcuts()
{
    // The positions match the order in which the constructor stored the subscriptions: quick ask
    // first, side bar second.
    m_status.askSortcutsChanged.unsubscribe(m_subscriptions.value(0));
    m_status.sidebarSortcutsChanged.unsubscribe(m_subscriptions.value(1));
}

// Built anew on each call from the stored chords, or the defaults where none is stored. The ids
// double as the command's action and the names ShellDesktopHotKeys knows.
QList<GnomeCustomShortcuts::Entry> ShellGnomeShortcuts::entries() const
{
    const auto binding = [this](const QString &setting, const KeyCombo &fallback) {
        return TriggerText::gnome(HotKeyChord::fromCombo(m_status.storedShortcutKeys(setting).value_or(fallback)));
    };
    return {{QStringLiteral("quick-ask"), tr("Orbel: quick ask"), ShellDesktopHotKeys::command(QStringLiteral("quick-ask")),
             binding(SettingsKeys::askShortcutsKey, GlobalStatus::defaultAskShortcut())},
            {QStringLiteral("side-bar"), tr("Orbel: side bar"), ShellDesktopHotKeys::command(QStringLiteral("side-bar")),
             binding(SettingsKeys::orbelShortcutsKey, GlobalStatus::defaultSidebarShortcut())}};
}

QString ShellGnomeShortcuts::add()
{
    QString error;
    const QList<GnomeCustomShortcuts::Entry> wanted = entries();
    if (!m_gnome.write(wanted, &error)) {
        qCWarning(lcGnomeShortcuts).noquote() << "the desktop's shortcuts could not be written:" << error;
        // An empty result means success, so a failure without words needs a text of its own.
        return error.isEmpty() ? tr("gsettings failed") : error;
    }
    // Recorded only after a successful write; from here on follow() tracks both.
    for (const GnomeCustomShortcuts::Entry &entry : wanted) {
        m_written.insert(entry.id, entry.binding);
        m_hotKeys.setBoundElsewhere(entry.id, true);
    }
    return {};
}

void ShellGnomeShortcuts::follow()
{
    QList<GnomeCustomShortcuts::Entry> changed;
    for (const GnomeCustomShortcuts::Entry &entry : entries()) {
        // Shortcuts never added are skipped, so changing a chord alone does not create one.
        if (m_written.contains(entry.id) && m_written.value(entry.id) != entry.binding)
            changed.append(entry);
    }
    if (changed.isEmpty())
        return;
    QString error;
    if (!m_gnome.write(changed, &error)) {
        qCWarning(lcGnomeShortcuts).noquote() << "the desktop's shortcuts could not be updated:" << error;
        // The old chord stays recorded, so the next change notice sees the difference and tries
        // again.
        return;
    }
    for (const GnomeCustomShortcuts::Entry &entry : std::as_const(changed))
        m_written.insert(entry.id, entry.binding);
}
