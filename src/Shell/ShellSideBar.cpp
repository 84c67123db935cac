#include "Shell/ShellSideBar.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/Links/ShellManagers.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Platform/ScreenSpace.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Views/Invite/OrbelBarInviteHeader.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Sidebar/OrbelBarChatView.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelBaseView.h"
#include "Views/Sidebar/OrbelMoreMenuView.h"
#include "Views/StatusItem/StatusControl.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShellSideBar, "orbel.sidebar")

namespace {
const QString kWaylandSizeKey = QStringLiteral("orbelBarWindowSize");
} // namespace

void ShellSideBar::hotKeyPressed()
{
    // While the settings record the combination, the desktop's binding of the old one fires this too.
    if (!m_context.orbelEnabled.value().first || m_status.property("orbelShortcutsIsSetting").toBool())
        return;
    Analytics::log(GAEvent::sidebar_hot_key_show);
    m_icon.toggleSideBar();
}

ShellSideBar::ShellSideBar(AppContext &context, GlobalStatus &status, ShellManagers &managers,
                           StatusControl &statusControl)
    : m_context(context)
    , m_status(status)
    , m_links(managers, statusControl)
    , m_icon(context, status, m_desktop, m_links, DelayScheduler::mainQueue())
    , m_orbel(context, m_desktop, m_links, DelayScheduler::mainQueue())
{
    m_icon.setSideBar(&m_orbel);
    m_orbel.setIconManager(&m_icon);
    // The side bar's chats offer the invitation banner until the user closes it.
    OrbelBarChatView::inviteHeader() = [&context,
                                        &managers](const OrbelBarChatView::InviteHeaderRequest &request,
                                                   QWidget *parent) -> QWidget * {
        return new OrbelBarInviteHeader(
            context.defaults(), [&managers] { managers.showInviteWindow(); }, request.close, parent);
    };
    // The side bar's window size on Wayland, as the user left it.
    SettingsStore &settings = context.defaults().localStorage();
    // Stored as text ("520x760"): the settings files hold no types.
    m_desktop.setSizeMemory(
        {[&settings] {
             const QStringList parts = settings.value(kWaylandSizeKey).toString().split(QLatin1Char('x'));
             return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize();
         },
         [&settings](const QSize &size) {
             settings.setValue(kWaylandSizeKey, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
         }});
    m_desktop.setSideBarContent([this, &context, &status](OrbelManager &manager) -> QWidget * {
        const OrbelBarView::Environment environment{{context, status, manager, m_links},
                                                    PersistenceController::shared().viewContext(),
                                                    [this] { m_icon.toggleSideBar(); }};
        return new OrbelBaseView(environment);
    });
    // The top bar's more button shows once its menu is registered.
    OrbelBarTopView::pieces().moreMenu = [this, &context, &status](AIUser *user, OrbelManager &manager) {
        return new OrbelMoreMenuView(OrbelMoreMenu(context, status, manager, m_links),
                                     user ? user->registerType() : QString(), context.speedAskTag);
    };
}

ShellSideBar::~ShellSideBar()
{
    OrbelBarTopView::pieces().moreMenu = nullptr;
}

bool ShellSideBar::Links::isUpdateForced() const
{
    return m_managers.isUpdateForced();
}

std::optional<QRectF> ShellSideBar::Links::statusItemFrame() const
{
    // The tray icon stands for the status item's window; a tray that tells no geometry exempts nothing.
    const QSystemTrayIcon *item = m_statusControl.statusItem();
    const QRect frame = item ? item->geometry() : QRect();
    if (frame.isEmpty())
        return std::nullopt;
    return ScreenSpace::primary().toYUp(QRectF(frame));
}

void ShellSideBar::Links::showNewUserGuideWindow()
{
    m_managers.showNewUserGuideWindow();
}

void ShellSideBar::Links::showBootUpPromptIfDue()
{
    m_managers.showBootUpPromptIfDue();
}

void ShellSideBar::Links::shakeUpgradeWindow()
{
    m_managers.shakeUpgradeWindow();
}

void ShellSideBar::Links::showInviteWindow()
{
    m_managers.showInviteWindow();
}

void ShellSideBar::Links::showSettingsWindow(const QString &source)
{
    KSSettingView::show(std::nullopt, source);
}

void ShellSideBar::Links::showRatingPrompt()
{
    AppContext::shared().commentOnStar().showRatingPrompt(true);
}

bool ShellSideBar::Links::hasRatingPrompt() const
{
    return AppContext::shared().commentOnStar().hasRatingPrompt();
}

void ShellSideBar::Links::reportHotKeyProblem(const QString &message)
{
    // Once per problem and run: the root is made anew at every switch of the side bar.
    if (m_reported.contains(message))
        return;
    m_reported.append(message);
    qCWarning(lcShellSideBar).noquote() << message;
    if (QSystemTrayIcon *item = m_statusControl.statusItem())
        item->showMessage(QCoreApplication::applicationName(), message, QSystemTrayIcon::Warning);
}
