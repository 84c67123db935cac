/*
 * Opens the input-access guide and keeps it to one window at a time, found again by its
 * identifier. Each new window gets its own model and view, while the close proxy is made once and
 * reused. The view's two callbacks lead back here: one opens the settings help page, the other
 * closes the window through the proxy.
 */
#include "Views/Guides/AccessibilityGuide.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Models/Guides/AccessibilityGuideModel.h"
#include "Views/Guides/GuideWindow.h"
#include "Views/Guides/KSGuideViewAccessibility.h"
#include "Widgets/Windows/CloseButtonProxy.h"

AccessibilityGuide::AccessibilityGuide(AppContext &context, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_scheduler(scheduler)
{}

QString AccessibilityGuide::helpPageURL() const
{
    // The leading slash replaces any path in the site's address: a base ending in /a/b still gives
    // /help/x11-session.
    return m_context.webSiteURL().resolved(QUrl(QStringLiteral("/help/x11-session"))).toString();
}

void AccessibilityGuide::openSettings()
{
    m_context.openSystemSettings(helpPageURL(), [](bool) {});
    Analytics::log(GAEvent::guide_open_setting);
}

void AccessibilityGuide::showAccessibilityGuideWindow()
{
    // Returning here keeps a second model, and so a second poll, from starting beside the first.
    if (QWidget *open = findAccessibilityGuideWindow()) {
        GuideWindow::makeKeyAndOrderFront(open);
        return;
    }
    if (!m_closeProxy)
        m_closeProxy = new CloseButtonProxy(this);
    CloseButtonProxy *proxy = m_closeProxy;
    // The model, and with it the poll, lives as long as the window.
    auto *model = new AccessibilityGuideModel([this] { return m_context.isTrusted(); }, m_scheduler);
    auto *view = new KSGuideViewAccessibility(
        *model, InterfaceLanguage::currentLanguageCode(), [this] { openSettings(); },
        [proxy] { proxy->close(); });
    // The view holds a reference to the model, so the model is made first and then handed to the
    // view, which deletes it.
    model->setParent(view);
    auto *window = new GuideWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("mac-bg-dark2"), view);
    m_context.defaults().localStorage().setValue(QLatin1String(shownKey), true);
    window->showOnPointerScreen(tr("Accessibility"));
    proxy->setCloseBlock([](QWidget *guide) {
        if (guide)
            guide->close();
    });
    proxy->wireCloseButton(window);
    proxy->setWindow(window);
}

QWidget *AccessibilityGuide::findAccessibilityGuideWindow()
{
    return GuideWindow::find(QString::fromLatin1(windowIdentifier));
}
