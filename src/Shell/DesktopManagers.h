#pragma once

#include "App/Links/ShellManagers.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class AppContext;
class AppManager;
class BootUpPrompt;
class AccessibilityGuide;
class DesktopSafariServices;
class DesktopScreenSpaces;
class MainWindowManager;
class NewUserGuide;
class SafariGuide;
class ShellRemoteConfig;
class ShellScreenCapture;
class ShellQuickAsk;
class ShellSideBar;
class ShellTextTools;
class StatusControl;
class WhatsNewGuide;

// The shell's managers on the desktop: the tray icon, the app manager (made on first use, as the tray's
// set-up or the reopen path first needs it) with the side bar's managers, the main window (made on
// demand), the guides (each made on first use), the quick-ask panel (started once) and closing the
// program's windows, the screen-area capture (made on first use). The subsystems still to come plug in
// here.
class DesktopManagers : public QObject, public ShellManagers
{
    Q_OBJECT
public:
    // `reopen` is start-up's reopen path, taken by a left click on the tray icon.
    DesktopManagers(AppContext &context, std::function<void()> reopen, QObject *parent = nullptr);
    ~DesktopManagers() override;

    AppManager &appManager();
    StatusControl &statusControl() { return *m_statusControl; }

    // Made on first use, once the store and the chat engine exist.
    MainWindowManager &mainWindows();

    void startTextTools() override;
    // The user-data manager follows the store's current user from launch on (set once the store is open).
    void setUserDataStart(std::function<void()> start) { m_userDataStart = std::move(start); }
    void startUserDataObserving() override;
    void showInviteWindow() override;
    void setUpStatusItem() override;
    void setHomeWindowOpenFromDock() override;
    void setProhibitionClose(bool value) override;
    bool hasScreenAreaCapture() const override { return true; }
    void startScreenAreaCapture(AIDataContact *contact, bool sideBar) override;
    void closeWindowsExcept(const QStringList &keep) override;

    bool raiseMainWindow() override;
    void showMainWindow() override;
    void hideMainWindow() override;
    std::optional<QRect> mainWindowFrame() override;
    void moveMainWindow(const QPoint &topLeft) override;
    void selectFirstGroupChat() override;
    void activateApplication() override;
    void resetSelections() override;

    void showSignInWindow(const std::optional<ImportLoginInfo> &request) override;
    void closeSignInWindow() override;

    // The service's configuration: fetched from now on; a forced update keeps the other windows shut.
    void startRemoteConfig();
    bool isUpdateForced() override;
    void shakeUpgradeWindow() override;
    void startQuickAsk() override;
    void openQuickAsk(const QRectF &rect, const QString &search) override;
    void runPromptByKey(const QRectF &rect, const QString &id, const QString &content) override;
    // A command-line action handed to the program: "quick-ask" and "side-bar" toggle their panels as the
    // hot keys do (the quick-ask one once the panel's manager has started).
    void runAction(const QString &action);
    // The quick-ask panel, once started.
    ShellQuickAsk *quickAsk() const { return m_quickAsk; }

    void showNewUserGuideWindow() override;
    void showWhatsNewGuideWindow() override;
    void showBootUpPromptIfDue() override;
    void openSafariExtension(bool fromSideBar) override;
    void showAccessibilityGuide() override;

    NewUserGuide &newUserGuide();
    WhatsNewGuide &whatsNewGuide();
    BootUpPrompt &bootUpPrompt();
    SafariGuide &safariGuide();

private:
    AppContext &m_context;
    DesktopScreenSpaces *m_spaces;
    StatusControl *m_statusControl;
    std::unique_ptr<ShellSideBar> m_sideBar;
    AppManager *m_appManager = nullptr;
    std::unique_ptr<MainWindowManager> m_mainWindows;
    NewUserGuide *m_newUserGuide = nullptr;
    WhatsNewGuide *m_whatsNewGuide = nullptr;
    BootUpPrompt *m_bootUpPrompt = nullptr;
    std::unique_ptr<DesktopSafariServices> m_safariServices;
    SafariGuide *m_safariGuide = nullptr;
    AccessibilityGuide *m_accessibilityGuide = nullptr;
    std::unique_ptr<ShellRemoteConfig> m_remoteConfig;
    ShellQuickAsk *m_quickAsk = nullptr;
    std::unique_ptr<ShellTextTools> m_textTools;
    std::unique_ptr<ShellScreenCapture> m_screenCapture;
    bool actionReady() const;
    void actionWaitEnded();
    void runPendingAction();
    void endActionWait();

    static constexpr int kActionWaitMs = 20000;
    static constexpr int kActionSettleQuietMs = 500;
    static constexpr int kActionSettleLatestMs = 4000;
    std::function<void()> m_userDataStart;
    QString m_pendingAction;
    QTimer m_actionWait;
    std::function<void()> m_actionWaitEnds;
};
