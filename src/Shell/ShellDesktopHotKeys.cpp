/*
 * Keeps the shortcut captions in line with what the desktop has bound, and warns when a hot key
 * has no binding. Reports from GlobalHotKeys and changes made through setBoundElsewhere both end
 * in desktopReported, which picks the caption and decides on the warning.
 */
#include "Shell/ShellDesktopHotKeys.h"

#include "App/GlobalStatus.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Platform/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSystemTrayIcon>

Q_LOGGING_CATEGORY(lcDesktopHotKeys, "orbel.shell.hotkeys")

ShellDesktopHotKeys::ShellDesktopHotKeys(GlobalStatus &status, GlobalHotKeys &keys,
                                         std::function<QSystemTrayIcon *()> trayIcon, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_trayIcon(std::move(trayIcon))
{
    connect(&keys, &GlobalHotKeys::bindingReported, this, &ShellDesktopHotKeys::desktopReported);
}

QString ShellDesktopHotKeys::command(const QString &action)
{
    return commandLine(QCoreApplication::applicationFilePath(), action);
}

// For example, /opt/my app/orbel with quick-ask gives '/opt/my app/orbel' --quick-ask, and a quote
// in the path becomes '\''. The action is appended unquoted, so it must be a plain word.
QString ShellDesktopHotKeys::commandLine(const QString &program, const QString &action)
{
    // The desktops split the command as a shell would: inside single quotes nothing is special but the
    // quote itself, which ends the quote, stands escaped, and opens it again.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    QString quoted = program;
    if (!plain.match(program).hasMatch()) {
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return quoted + QStringLiteral(" --") + action;
}

void ShellDesktopHotKeys::setBoundElsewhere(const QString &name, bool bound)
{
    if (bound)
        m_boundElsewhere.insert(name);
    else
        m_boundElsewhere.remove(name);
    // The set is changed first because this empty report reads it: bound clears the desktop's
    // text, unbound shows the key as not set and may warn.
    desktopReported(name, QString());
}

// Names other than the two hot keys are ignored. A trigger from the desktop takes precedence over
// a binding made elsewhere, which counts only when the trigger is empty.
void ShellDesktopHotKeys::desktopReported(const QString &name, const QString &trigger)
{
    const bool quickAsk = name == QLatin1String("quick-ask");
    if (!quickAsk && name != QLatin1String("side-bar"))
        return;
    const QString &setting = quickAsk ? SettingsKeys::askShortcutsKey : SettingsKeys::orbelShortcutsKey;
    if (trigger.isEmpty() && m_boundElsewhere.contains(name)) {
        m_status.clearDesktopShortcutText(setting);
        return;
    }
    m_status.setDesktopShortcutText(setting, trigger);
    if (!trigger.isEmpty() || m_reported.contains(name))
        return;
    // Names are never taken out again, so each key warns at most once in this object's life, even
    // if it is bound and lost again.
    m_reported.insert(name);
    // Only the second pair of texts has a %1, and the arg() call applies to that pair alone.
    const QString message = m_pageAddsThem
        ? (quickAsk ? tr("The quick-ask shortcut is not set: this desktop gives programs no global keys of their "
                         "own. Add it to the desktop's shortcuts on the Shortcuts page of the settings.")
                    : tr("The side bar's shortcut is not set: this desktop gives programs no global keys of their "
                         "own. Add it to the desktop's shortcuts on the Shortcuts page of the settings."))
        : (quickAsk ? tr("The quick-ask shortcut is not set: this desktop gives programs no global keys of their "
                       "own. Bind the command %1 in the desktop's keyboard settings.")
                  : tr("The side bar's shortcut is not set: this desktop gives programs no global keys of their "
                       "own. Bind the command %1 in the desktop's keyboard settings."))
            .arg(command(name));
    qCWarning(lcDesktopHotKeys).noquote() << message;
    // The icon is looked up at this moment; without a getter or an icon the log alone carries the
    // message.
    if (QSystemTrayIcon *item = m_trayIcon ? m_trayIcon() : nullptr)
        item->showMessage(QCoreApplication::applicationName(), message, QSystemTrayIcon::Warning);
}
