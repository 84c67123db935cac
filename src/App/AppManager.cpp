/*
 * Decides which interface is on screen from the login state, the app state and a forced update,
 * and leaves the window work to the shell managers and the icon and side-bar links. Construction
 * wires the parts; a queued second phase creates the icon window, subscribes to the login state
 * and starts the full-screen detection. Login states are handled one event-loop turn after they
 * are sent. Handed-over text takes its own path: the place to show it is chosen first, and the
 * text follows as a notification.
 */
#include "App/AppManager.h"

#include "App/Agentor.h"
#include "App/AppContext.h"
#include "App/FullChecker.h"
#include "App/Links/IconManagerLink.h"
#include "App/Links/OrbelManagerLink.h"
#include "App/Links/ShellManagers.h"
#include "App/TabIndex.h"
#include "Foundation/IdleWork.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/ScreenSpaces.h"

#include <QRectF>
#include <QTimer>
#include <QVariantList>

namespace {
// Set by the constructor and cleared by the destructor, so it is null outside the lifetime of the
// one instance.
AppManager *g_shared = nullptr;
} // namespace

AppManager *AppManager::shared()
{
    return g_shared;
}

// A link passed in stays the caller's; for a missing one, m_ownIcon or m_ownOrbel owns a default.
// The owners have to be initialised before the plain pointers taken from them, and m_orbel before
// the full checker that receives it.
AppManager::AppManager(AppContext &context, ShellManagers &managers, ScreenSpaces &spaces,
                       IconManagerLink *icon, OrbelManagerLink *orbel, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_managers(managers)
    , m_spaces(spaces)
    , m_ownIcon(icon ? nullptr : std::make_unique<IconManagerLink>())
    , m_icon(icon ? icon : m_ownIcon.get())
    , m_ownOrbel(orbel ? nullptr : std::make_unique<OrbelManagerLink>())
    , m_orbel(orbel ? orbel : m_ownOrbel.get())
    , m_agentor(new Agentor(this))
    , m_fullChecker(new FullChecker(context, spaces, *m_orbel, this))
{
    Q_ASSERT(!g_shared);
    g_shared = this;
    QMetaObject::invokeMethod(this, &AppManager::setUpLater, Qt::QueuedConnection);
}

AppManager::~AppManager()
{
    if (g_shared == this)
        g_shared = nullptr;
}

void AppManager::setUpLater()
{
    m_icon->createIconWindow();
    m_icon->startObserving();
    // The side bar's panel (and its chat) stays hidden until a hot key or the icon opens it: it is made
    // once start-up has settled, not before the conversation is on screen.
    new IdleWork(
        IdleWork::startSettledQuietMs, IdleWork::startSettledLatestMs, [this] { m_orbel->setUp(); }, this);
    // Queued so that the reaction runs outside the sender's call. The captured state picks the
    // branch, while bringUpInterface() reads the current state again, and the two can differ by
    // then.
    m_context.loginState.subscribe(this, [this](AppLoginState state) {
        QMetaObject::invokeMethod(
            this, [this, state] { reactToLoginState(state); }, Qt::QueuedConnection);
    });
    m_fullChecker->start();
}

void AppManager::reactToLoginState(AppLoginState state)
{
    const bool binged = m_context.appstate.value() == AppState::binged;
    switch (state) {
    case AppLoginState::unLogin:
    case AppLoginState::deviceLogin:
        if (binged) {
            // A device tied to an account without the account's sign-in: only the sign-in window.
            hideEverything();
            NotificationCenter::shared().post(QStringLiteral("ShowLoginNotificationName"));
            return;
        }
        // unLogin without the binged state leaves the windows as they are; deviceLogin opens the
        // main one.
        if (state == AppLoginState::deviceLogin)
            bringUpInterface();
        return;
    case AppLoginState::accountLogin:
        bringUpInterface();
        return;
    }
}

void AppManager::bringUpInterface()
{
    if (m_managers.isUpdateForced()) {
        m_managers.shakeUpgradeWindow();
        return;
    }
    // While the app state is unknow nothing is shown and nothing here retries, so the window waits
    // for the next login state sent.
    const AppState app = m_context.appstate.value();
    if (app == AppState::unknow)
        return;
    // Tests the login state of this moment, since it may have changed after the reaction was
    // queued.
    if (app == AppState::binged && m_context.loginState.value() != AppLoginState::accountLogin)
        return;
    m_managers.showMainWindow();
}

void AppManager::hideEverything()
{
    m_managers.hideMainWindow();
    m_orbel->setUserNailed(false);
    m_icon->setIconWindowAlpha(0);
    m_orbel->setBarWindowAlpha(0);
    m_context.closeOtherWindows();
}

void AppManager::showChatWindow(const QString &text, const QObject *window)
{
    const bool ordinary = m_fullChecker->check(window);
    if (!ordinary) {
        m_icon->presentSideBar();
    } else {
        const std::optional<QRect> frame = m_managers.mainWindowFrame();
        const std::optional<ScreenSpaces::Screen> screen =
            m_spaces.screenContaining(m_spaces.cursorPosition());
        if (frame && screen) {
            const QRectF main(*frame);
            const QRectF target(screen->frame);
            // The window moves only when its center lies off the pointer's screen. For a 1920 x
            // 1080 screen at (1920, 0) the center is (2880, 540), so an 800 x 600 window gets its
            // top left corner at (2480, 240).
            if (!target.contains(main.center())) {
                const QPointF topLeft = target.center() - QPointF(main.width() / 2, main.height() / 2);
                m_managers.moveMainWindow(topLeft.toPoint());
            }
        }
        // The chat tab and the group chat are chosen before the login state is sent again. This
        // class reacts to that send through a queued call, so its showMainWindow() comes after
        // activateApplication().
        NotificationCenter::shared().post(QLatin1String(TabIndexes::mainChangeItem),
                                          QVariant::fromValue(TabIndex::chat));
        m_managers.selectFirstGroupChat();
        m_context.loginState.send(m_context.loginState.value());
        m_managers.activateApplication();
    }
    QTimer::singleShot(kTransferDelayMs, this, [ordinary, text] {
        NotificationCenter::shared().post(QStringLiteral("transferTextToOrbelName"),
                                          QVariantList{ordinary, text});
    });
}
