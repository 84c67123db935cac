#pragma once

#include <QObject>
#include <QRectF>
#include <QStringList>

#include <functional>

class AppContext;
class FastSmartSearchManage;
class FullChecker;
class QSystemTrayIcon;
class QtQuickAskDesktop;
class ScreenSpaces;

// The quick-ask panel as the composition root builds it: the manager on the Qt desktop, its root view on the
// store's view context, the hot key's refusals told once per text and run (log line and tray message), and
// the main window's "Quick Ask" button. Made and started once by the shell's managers.
class ShellQuickAsk : public QObject
{
    Q_OBJECT
public:
    struct Links
    {
        std::function<FullChecker *()> fullChecker;
        std::function<QSystemTrayIcon *()> trayIcon;
    };

    ShellQuickAsk(AppContext &context, ScreenSpaces *spaces, Links links, QObject *parent = nullptr);
    ~ShellQuickAsk() override;

    FastSmartSearchManage &manager() { return *m_manager; }
    QtQuickAskDesktop &desktop() { return *m_desktop; }

private:
    void reportHotKeyProblem(const QString &message);

    Links m_links;
    QtQuickAskDesktop *m_desktop;
    FastSmartSearchManage *m_manager;
    QStringList m_reported;
};
