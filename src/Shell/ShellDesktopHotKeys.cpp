#include "Shell/ShellDesktopHotKeys.h"

#include "App/GlobalStatus.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Platform/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QLoggingCategory>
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
    QString program = QCoreApplication::applicationFilePath();
    if (program.contains(QLatin1Char(' ')))
        program = QLatin1Char('"') + program + QLatin1Char('"');
    return program + QStringLiteral(" --") + action;
}

void ShellDesktopHotKeys::setBoundElsewhere(const QString &name, bool bound)
{
    if (bound)
        m_boundElsewhere.insert(name);
    else
        m_boundElsewhere.remove(name);
    desktopReported(name, QString());
}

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
    m_reported.insert(name);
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
    if (QSystemTrayIcon *item = m_trayIcon ? m_trayIcon() : nullptr)
        item->showMessage(QCoreApplication::applicationName(), message, QSystemTrayIcon::Warning);
}
