#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QApplication;
class AIChatManage;
class AnalyticsUploader;
class AppDelegate;
class AppearanceFollower;
class KeychainSecretStore;
class DesktopManagers;
class StoreUserLink;
class SingleInstance;
class StoreLock;
class UnixSignalWatcher;
class XdgAutostartEntry;

// Joins the app shell to the Linux desktop: one instance per user, log files, the keyring, the desktop's
// colour scheme and the palette, open at login, opening web pages, usage-event upload, the start-up
// phases, URLs from other programs, and a clean stop on a quit request (Ctrl+Q, the tray, SIGTERM, logout).
class DesktopShell : public QObject
{
    Q_OBJECT
public:
    explicit DesktopShell(QApplication &app);
    ~DesktopShell() override;

    // Set when another instance holds the lock: this launch handed its URL or reopen over (0), or found
    // no answer or the store in use (1). main() then returns it.
    std::optional<int> exitCode() const { return m_exitCode; }
    // The start-up delegate (null after a hand-over): the tray's left click calls its reopen path.
    AppDelegate *delegate() const { return m_delegate; }

    // The URL a launch carries in its arguments ("orbelAI:..."), or empty.
    static QString urlFromArguments(const QStringList &arguments);
    // The action a launch asks for ("--quick-ask", "--side-bar": "quick-ask", "side-bar"), or empty.
    static QString actionFromArguments(const QStringList &arguments);

private:
    void handOver(const QString &url, const QString &action);
    void openStore();
    void followDesktopHotKeys();
    void installLog();
    void connectAppearance();
    void start();
    void stop();

    QApplication &m_app;
    std::optional<int> m_exitCode;
    SingleInstance *m_instance = nullptr;
    std::unique_ptr<StoreLock> m_storeLock;
    std::unique_ptr<XdgAutostartEntry> m_autostart;
    std::unique_ptr<KeychainSecretStore> m_secrets;
    std::unique_ptr<DesktopManagers> m_managers;
    std::unique_ptr<StoreUserLink> m_userStore;
    AIChatManage *m_chatManage = nullptr;
    AppDelegate *m_delegate = nullptr;
    AppearanceFollower *m_appearance = nullptr;
    AnalyticsUploader *m_uploader = nullptr;
    UnixSignalWatcher *m_signals = nullptr;
};
