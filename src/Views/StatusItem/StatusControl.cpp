/*
 * Runs the tray icon in stages: setUp() builds the menu, then asks for a tray host, and the answer
 * arrives in a callback that either shows the icon or starts the retry timer. Each tick uses up
 * one retry and asks again until a host answers or the count runs out. The menu has to exist
 * before the icon, which takes it as its context menu, and m_asking keeps questions from
 * overlapping.
 */
#include "Views/StatusItem/StatusControl.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"
#include "Platform/Xdg/TrayHost.h"
#include "Widgets/Style/NamedImage.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcStatusItem, "orbel.statusitem")

StatusControl::StatusControl(AppContext &context, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_hooks(std::move(hooks))
{
    m_retry.setInterval(kTrayRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &StatusControl::retryStatusItem);
}

StatusControl::~StatusControl()
{
    // Neither has a parent, so both are deleted by hand. The icon goes first because it points to
    // the menu without owning it.
    delete m_statusItem;
    delete m_menu;
}

void StatusControl::setTrayRetry(int intervalMs, int retries)
{
    m_retry.setInterval(intervalMs);
    m_retriesLeft = retries;
}

void StatusControl::setUp()
{
    makeMenu();
    makeStatusItem();
    if (m_hooks.makeAppManager)
        m_hooks.makeAppManager();
    // The value is unchanged; sending it again comes last so that the menu exists and the app
    // manager hook has run. The tray icon may still be pending.
    m_context.loginState.send(m_context.loginState.value());
}

void StatusControl::makeMenu()
{
    if (m_menu)
        return;
    m_menu = new QMenu;
    if (m_hooks.showSettings)
        connect(m_menu->addAction(tr("Settings")), &QAction::triggered, this,
                [this] { m_hooks.showSettings(); });
    if (m_hooks.showContactUs)
        connect(m_menu->addAction(tr("Contact Us")), &QAction::triggered, this,
                [this] { m_hooks.showContactUs(); });
    if (m_hooks.showSettings || m_hooks.showContactUs)
        m_menu->addSeparator();
    QAction *quitAction = m_menu->addAction(tr("Quit Orbel"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, this, &StatusControl::quit);
}

void StatusControl::makeStatusItem()
{
    // A tick can come while the last question is still out; it then asks nothing.
    if (m_statusItem || m_asking)
        return;
    m_asking = true;
    TrayHost::ask(this,
                  [this](bool available) {
                      m_asking = false;
                      if (available) {
                          showStatusItem();
                      } else if (m_retriesLeft <= 0) {
                          m_retry.stop();
                          qCInfo(lcStatusItem)
                              << "no tray host answered: Orbel runs without a tray icon; starting it again "
                                 "brings it forward";
                      } else if (!m_retry.isActive()) {
                          qCInfo(lcStatusItem) << "no tray host yet; looking again for a while";
                          m_retry.start();
                      }
                  });
}

void StatusControl::showStatusItem()
{
    if (m_statusItem)
        return;
    m_retry.stop();
    m_statusItem = new QSystemTrayIcon(NamedImage::icon(QStringLiteral("status_icon")));
    m_statusItem->setToolTip(QStringLiteral("Orbel"));
    m_statusItem->setContextMenu(m_menu);
    connect(m_statusItem, &QSystemTrayIcon::activated, this, &StatusControl::statusButtonAction);
    m_statusItem->show();
}

void StatusControl::retryStatusItem()
{
    if (m_statusItem)
        return;
    // With 3 retries the count goes 2, 1, 0: each tick asks again, and the third also stops the
    // timer. Counting the first question from setUp(), that is up to four.
    if (--m_retriesLeft <= 0)
        m_retry.stop(); // the last look; its answer ends the search
    makeStatusItem();
}

void StatusControl::statusButtonAction(QSystemTrayIcon::ActivationReason reason)
{
    // The tray shows the menu itself on a right click.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    Analytics::log(GAEvent::sidebar_screen_top_button_show);
    if (m_hooks.reopen)
        m_hooks.reopen();
}

void StatusControl::quit()
{
    if (m_hooks.quit)
        m_hooks.quit();
}
