#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class GlobalHotKeys;
class GlobalStatus;
class QSystemTrayIcon;

// Where the desktop binds the hot keys (Wayland): the captions show what it made of each one ("Not set" when
// nothing, never a chord that does nothing), and a key bound to nothing is said once a run in the log and the
// tray, with the command the desktop's own settings can bind instead.
class ShellDesktopHotKeys : public QObject
{
    Q_OBJECT
public:
    ShellDesktopHotKeys(GlobalStatus &status, GlobalHotKeys &keys, std::function<QSystemTrayIcon *()> trayIcon,
                        QObject *parent = nullptr);

    // The command line that toggles a panel: `action` "quick-ask" or "side-bar".
    static QString command(const QString &action);
    // The same for `program`: quoted when it holds anything but letters, digits and / . _ + -.
    static QString commandLine(const QString &program, const QString &action);

    // What the desktop reported for the registration `name` ("quick-ask", "side-bar"); empty: nothing bound.
    void desktopReported(const QString &name, const QString &trigger);
    // The desktop's own settings bind `name` (GNOME's custom shortcuts run the command with the recorded
    // chord): the caption shows the recorded chord.
    void setBoundElsewhere(const QString &name, bool bound);
    // The Shortcuts page can add them to the desktop's own shortcuts (GNOME): the message points there.
    void setPageAddsThem(bool adds) { m_pageAddsThem = adds; }

private:
    GlobalStatus &m_status;
    std::function<QSystemTrayIcon *()> m_trayIcon;
    QSet<QString> m_reported;
    QSet<QString> m_boundElsewhere;
    bool m_pageAddsThem = false;
};
