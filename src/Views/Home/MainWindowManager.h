#pragma once

#include "Views/Home/KSAppHomeWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ChatActions;
class FrameAutosave;
class ListViewSelectDispatch;
class PersistenceController;
class SettingsStore;
class WebModel;
class QWidget;

// Opens the main window on demand: the existing one is brought forward, a new one is made once the
// new-user guide is finished (with the what's-new guide beside it while that is unseen), at its saved
// frame or 1086 by 700 on the pointer's screen. The first window waits for the chat page loading ahead of it
// to say it is ready (at most `chatPageWaitMs`): built meanwhile, it would hold the main thread, which the
// page's engine needs to load the page. Main thread.
class MainWindowManager : public QObject
{
    Q_OBJECT
public:
    struct Environment
    {
        SettingsStore *settings = nullptr; // the standard settings: the guides' keys and the frame
        PersistenceController *store = nullptr;
        ChatActions *chatActions = nullptr; // may be null
        ListViewSelectDispatch *dispatch = nullptr;
        std::function<void()> showNewUserGuideWindow;
        std::function<void()> showWhatsNewGuideWindow;
        WebModel *chatPage = nullptr; // the chat page loaded ahead of the window, if any
        int chatPageWaitMs = 1000;
    };

    explicit MainWindowManager(Environment environment, QObject *parent = nullptr);
    ~MainWindowManager() override;

    // Brings the main window up, making it when there is none. `homeWindowOpenFromDack` (set by the
    // reopen path) leaves a visible window where it is; it is cleared whenever a window was found.
    void showMainWindow(bool &homeWindowOpenFromDack);
    // The first top-level window whose identifier contains "KSAppHomeView", hidden ones included.
    static QWidget *findMainWindow();
    KSAppHomeWindow *mainWindow() const { return m_window; }

private:
    void makeMainWindow();
    bool waitForChatPage();

    Environment m_environment;
    QPointer<KSAppHomeWindow> m_window;
    QPointer<FrameAutosave> m_frame;
    QPointer<QObject> m_chatPageWait; // while the first window waits for the chat page
};
