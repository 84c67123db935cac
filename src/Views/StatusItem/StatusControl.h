#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

class AppContext;
class QMenu;

// The program's tray icon. A left click logs "sidebar_screen_top_button_show" and takes the reopen path (the
// main window comes forward); its menu holds "Settings", "Contact Us" (each when its hook is set) and "Quit
// Orbel". The tray host is asked without waiting for its answer. A tray host may start after the program, or
// never: until one answers, the control looks again every two seconds for three minutes; without one the
// program runs on and a second launch brings it forward.
class StatusControl : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> makeAppManager; // the app manager, made on first use
        std::function<void()> reopen;         // the reopen path of start-up
        std::function<void()> quit;           // ends the program
        std::function<void()> showSettings;   // the settings window
        std::function<void()> showContactUs;  // the feedback form
    };
    static constexpr int kTrayRetryMs = 2000;
    static constexpr int kTrayRetries = 90;

    StatusControl(AppContext &context, Hooks hooks, QObject *parent = nullptr);
    ~StatusControl() override;

    // Once, after launching: the menu, the tray icon, the app manager, then the login state sent again
    // (which brings up the first interface).
    void setUp();
    // How often and how long to look for a tray host (tests).
    void setTrayRetry(int intervalMs, int retries);

    // Null until a tray host answered.
    QSystemTrayIcon *statusItem() const { return m_statusItem; }
    QMenu *menu() const { return m_menu; }
    // While the tray host is being asked or looked for again.
    bool waitingForTrayHost() const { return m_asking || m_retry.isActive(); }

    void statusButtonAction(QSystemTrayIcon::ActivationReason reason);
    void quit();

private:
    void makeMenu();
    void makeStatusItem();
    void showStatusItem();
    void retryStatusItem();

    AppContext &m_context;
    Hooks m_hooks;
    QMenu *m_menu = nullptr;
    QSystemTrayIcon *m_statusItem = nullptr;
    QTimer m_retry;
    int m_retriesLeft = kTrayRetries;
    bool m_asking = false; // a question to the tray host is out
};
