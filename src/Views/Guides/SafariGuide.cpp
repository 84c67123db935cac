/*
 * Opens the Safari extension, or shows a guide to enabling it. A request asks for the extension's
 * state, the answer is queued to this object's thread, and there it ends either in a message to
 * the extension or in the guide window. The guide's button closes the guide and asks for the
 * extension's preferences. The open window is found by its identifier at each use, which is also
 * what keeps it to one at a time.
 */
#include "Views/Guides/SafariGuide.h"

#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "Views/Guides/GuideWindow.h"
#include "Views/Guides/KSGuideView_Safari.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QPointer>

SafariGuide::SafariGuide(AppContext &context, SafariServices &services, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_services(services)
{}

QUrl SafariGuide::macPageURL() const
{
    // The leading slash replaces the site's whole path: a base path of /a/b becomes /mac on the
    // same host.
    return m_context.webSiteURL().resolved(QUrl(QStringLiteral("/mac")));
}

void SafariGuide::openSafariExtension(bool fromSideBar)
{
    const QString identifier = QString::fromLatin1(SafariServices::extensionIdentifier);
    // The answer may come after this object is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<SafariGuide> self(this);
    m_services.getStateOfSafariExtension(
        identifier, [self, identifier, fromSideBar](const std::optional<SafariServices::State> &state,
                                                    const std::optional<QString> &error) {
            if (self)
                self->handleSafariExtensionState(state, error, identifier, fromSideBar);
        });
}

void SafariGuide::handleSafariExtensionState(const std::optional<SafariServices::State> &state,
                                             const std::optional<QString> &error, const QString &identifier,
                                             bool fromSideBar)
{
    // Queued even if the answer already arrives on this object's thread, so the handling does not
    // run inside the service's callback. The arguments are captured by value because the
    // references would be dead by then. With this object as context, the call is discarded if the
    // object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, state, error, identifier, fromSideBar] {
            handleOnMain(state, error, identifier, fromSideBar);
        },
        Qt::QueuedConnection);
}

void SafariGuide::handleOnMain(const std::optional<SafariServices::State> &state,
                               const std::optional<QString> &error, const QString &identifier,
                               bool fromSideBar)
{
    // A missing state, a disabled extension or any error, even one that comes with a state, leads
    // to the guide instead.
    if (state && state->isEnabled && !error) {
        m_services.dispatchMessage(QStringLiteral("display"), identifier,
                                   {{QStringLiteral("URL"), macPageURL().toString()}},
                                   [](const std::optional<QString> &failure) {
                                       // The result is only printed, "nil" meaning no error; a
                                       // failed message does not bring up the guide.
                                       DebugLine::print(failure.value_or(QStringLiteral("nil")));
                                   });
        Analytics::log(fromSideBar ? GAEvent::orbelbar_open_safari_extension
                                   : GAEvent::main_window_open_safari_extension);
        return;
    }
    showSafariGuideWindow();
    // Logged also when the guide was already open and merely came to the front.
    Analytics::log(fromSideBar ? GAEvent::orbelbar_open_guid_safari_extension
                               : GAEvent::main_window_open_guid_safari_extension);
}

void SafariGuide::showSafariGuideWindow()
{
    if (QWidget *open = findSafariGuideWindow()) {
        GuideWindow::makeKeyAndOrderFront(open);
        return;
    }
    // The callback holds a plain pointer to this object, which therefore has to outlive the view.
    auto *view = new KSGuideView_Safari(m_context.defaults().localStorage(),
                                        [this] { openSafariExtensionSettings(); });
    auto *window =
        new GuideWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("mac-invite-bg"), view, false);
    window->setKeptAbove(false);
    window->showOnPointerScreen(tr("Orbel browser extension"));

    // One proxy, made with the first guide, serves later ones too; each new window is wired to it
    // below.
    if (!m_safariGuideCloseProxy)
        m_safariGuideCloseProxy = new CloseButtonProxy(this);
    // Closing is up to this block. The event is logged even if the guide passed in is null.
    m_safariGuideCloseProxy->setCloseBlock([](QWidget *guide) {
        if (guide)
            guide->close();
        Analytics::log(GAEvent::orbelbar_safari_guide_close);
    });
    m_safariGuideCloseProxy->wireCloseButton(window);
    m_safariGuideCloseProxy->setWindow(window);
}

QWidget *SafariGuide::findSafariGuideWindow()
{
    return GuideWindow::find(QString::fromLatin1(windowIdentifier));
}

void SafariGuide::openSafariExtensionSettings()
{
    // The guide closes before the preferences are asked for and does not come back if that fails.
    if (QWidget *guide = findSafariGuideWindow())
        guide->close();
    m_services.showPreferencesForExtension(
        QString::fromLatin1(SafariServices::extensionIdentifier), [](const std::optional<QString> &error) {
            if (error)
                DebugLine::print(QStringLiteral("Error opening Safari preferences: ") + *error);
        });
    // Logged without waiting for the answer, so it counts requests, including those that end in an
    // error.
    Analytics::log(GAEvent::orbelbar_safari_guide_install_extension);
}
