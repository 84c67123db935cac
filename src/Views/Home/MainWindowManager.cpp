/*
 * Brings the main window to the front, or makes it when there is none yet. A request first looks
 * for an existing window, then checks whether the new user guide has to come instead, and then may
 * wait for the chat page to load. Ready, failed or timed out, the wait ends in the same
 * makeMainWindow call, which settles size and position before the window is shown.
 */
#include "Views/Home/MainWindowManager.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "WebPage/WebModel.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/FitFrameToScreen.h"
#include "Widgets/Windows/FrameAutosave.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
// Forward, unminimized and focused. A window manager may refuse the focus: it is asked once.
void orderFrontAndMakeKey(QWidget *window)
{
    // show() alone would leave a minimized window minimized.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

MainWindowManager::MainWindowManager(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{}

MainWindowManager::~MainWindowManager()
{
    // The frame is saved while the window it belongs to still exists. The window has no parent, so
    // it is deleted here.
    if (m_frame)
        m_frame->save();
    delete m_window;
}

QWidget *MainWindowManager::findMainWindow()
{
    return TopLevelWindow::find(
        [](const QString &name) { return name.contains(KSAppHomeWindow::windowIdentifier); });
}

void MainWindowManager::showMainWindow(bool &homeWindowOpenFromDack)
{
    if (QWidget *window = findMainWindow()) {
        // The flag keeps a window where it is only if the user can already see it; a hidden or
        // minimized one is still brought forward. The flag is used up once a window is found, and
        // the other paths leave it as it was.
        const bool leaveInPlace = homeWindowOpenFromDack && window->isVisible() && !window->isMinimized();
        if (!leaveInPlace)
            orderFrontAndMakeKey(window);
        else if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            window->activateWindow();
        homeWindowOpenFromDack = false;
        return;
    }
    SettingsStore &settings = *m_environment.settings;
    // Until the guide's key is set, the guide takes the place of the main window. The what's-new
    // window below comes in addition to it.
    if (!settings.boolValue(SettingsKeys::guideViewKey)) {
        if (m_environment.showNewUserGuideWindow)
            m_environment.showNewUserGuideWindow();
        return;
    }
    if (!settings.boolValue(SettingsKeys::whatsNewViewKey) && m_environment.showWhatsNewGuideWindow)
        m_environment.showWhatsNewGuideWindow();
    if (!waitForChatPage())
        makeMainWindow();
}

// Returns true when the window will be made later. A second request during the wait also gets
// true, so it does not make a second window. A page that is absent, ready or not yet loading is
// not waited for.
bool MainWindowManager::waitForChatPage()
{
    if (m_chatPageWait)
        return true;
    WebModel *page = m_environment.chatPage;
    if (!page || page->isPageReady() || !page->hasStartedLoading())
        return false;
    m_chatPageWait = new QObject(this);
    auto make = [this] {
        // Page ready, load error and timeout all lead here, and the first one wins: it clears the
        // pointer, so the others return. The wait object is the context of the running handler,
        // hence deleteLater rather than delete.
        if (!m_chatPageWait)
            return;
        m_chatPageWait->deleteLater();
        m_chatPageWait = nullptr;
        makeMainWindow();
    };
    connect(page, &WebModel::pageReady, m_chatPageWait, make);
    connect(page, &WebModel::loadStateChanged, m_chatPageWait, [make](WebModel::LoadState state) {
        if (state == WebModel::LoadState::Error)
            make();
    });
    QTimer::singleShot(m_environment.chatPageWaitMs, m_chatPageWait, make);
    return true;
}

void MainWindowManager::makeMainWindow()
{
    auto *window =
        new KSAppHomeWindow(*m_environment.store, m_environment.chatActions, *m_environment.dispatch);
    m_window = window;
    m_frame = new FrameAutosave(window, *m_environment.settings, KSAppHomeWindow::windowIdentifier);
    const FrameAutosave::Restored restored = m_frame->restore();
    if (restored != FrameAutosave::Restored::restored)
        window->resize(KSAppHomeWindow::defaultWidth, KSAppHomeWindow::defaultHeight);
    if (restored == FrameAutosave::Restored::unreadable) {
        // A saved frame that cannot be used: the default size in the middle of the screen at the origin.
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (const QScreen *screen : screens) {
            if (screen->geometry().topLeft() == QPoint(0, 0)) {
                // On a 1920 by 1080 screen the default 1086 by 700 puts the top left corner at
                // (417, 190). If no screen starts at the origin, the window is not moved here.
                QRect frame(QPoint(), window->size());
                frame.moveCenter(screen->geometry().center());
                window->move(frame.topLeft());
                break;
            }
        }
    } else if (restored == FrameAutosave::Restored::nothingSaved) {
        centerWindowOnMouseScreen(window);
    }
    // The default size can be larger than a screen at a large scale, a saved frame can belong to a screen
    // that is gone: the frame always fits a screen there is.
    fitFrameToScreen(window);
    orderFrontAndMakeKey(window);
}
