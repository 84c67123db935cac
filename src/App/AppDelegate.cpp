/*
 * Turns the program's start, reopen, incoming URLs and termination into calls on the context and
 * the shell managers. The context has to start before user-data observing begins, and the status
 * item is left to a later turn of the event loop. An incoming URL is parsed, its rectangle is
 * clamped to the screens, and its id selects the opener.
 */
#include "App/AppDelegate.h"

#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/IscreenRoute.h"
#include "App/Links/ShellManagers.h"

#include <QPointer>
#include <QTimer>

AppDelegate::AppDelegate(AppContext &context, ShellManagers &managers, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_managers(managers)
{}

void AppDelegate::applicationWillFinishLaunching()
{
    m_context.start();
    m_managers.startUserDataObserving();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_context.applyStoredAppearance();
    m_context.loadCountries();
    Analytics::log(GAEvent::APP_launch);
    // The queued call runs once control is back in the event loop, so the launch steps above
    // finish before the status item is set up.
    QPointer<AppDelegate> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_managers.setUpStatusItem();
        },
        Qt::QueuedConnection);
}

void AppDelegate::handleURL(const QString &url)
{
    const std::optional<IscreenRequest> request = IscreenRoute::parse(url);
    if (!request)
        return;
    // The content is the user's text: only its size reaches the log.
    DebugLine::print(QStringLiteral("..... recived = id %1, content of %2 characters")
                         .arg(request->id)
                         .arg(request->content.size()));
    // The flag goes up before a window is opened and drops after kIscreenAlertMs, 500 ms. An id
    // that matches neither test below still raises it, but opens nothing.
    m_context.isIscreenAlert = true;
    QPointer<AppContext> context(&m_context);
    QTimer::singleShot(kIscreenAlertMs, &m_context, [context] {
        if (context)
            context->isIscreenAlert = false;
    });
    const QRectF rect =
        IscreenRoute::clampToScreens(request->rect, m_screenFrames ? m_screenFrames() : QList<QRectF>());
    if (IscreenRoute::isQuickAskId(request->id))
        m_managers.openQuickAsk(rect, request->content);
    else if (IscreenRoute::isBuiltInPromptId(request->id))
        m_managers.runPromptByKey(rect, request->id, request->content);
}

bool AppDelegate::applicationShouldHandleReopen()
{
    // A forced update comes first: the main window is neither raised nor opened, and the upgrade
    // window shakes instead.
    if (m_managers.isUpdateForced()) {
        m_managers.shakeUpgradeWindow();
        return true;
    }
    if (m_managers.raiseMainWindow())
        return true;
    m_managers.setHomeWindowOpenFromDock();
    // The value is unchanged; sending it again makes AppManager react and open the main window.
    // The dock mark has to be set before that.
    m_context.loginState.send(m_context.loginState.value());
    Analytics::log(GAEvent::sidebar_dockClick_open);
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    m_context.defaults().localStorage().synchronize();
}
