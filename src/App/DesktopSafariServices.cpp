/*
 * Answers the extension calls on a desktop where the extension itself cannot be reached. State
 * queries and messages are answered on the spot with fixed results. Only the settings action does
 * real work: it picks a page, checks it and hands it to the application context to open.
 */
#include "App/DesktopSafariServices.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"

DesktopSafariServices::DesktopSafariServices(AppContext &context)
    : m_context(context)
{}

QUrl DesktopSafariServices::extensionPageURL() const
{
    // Strict parsing turns a malformed setting into an invalid URL, which the settings action then
    // refuses; it does not fall back to the web site.
    if (const std::optional<QString> page =
            m_context.defaults().localStorage().stringValue(SettingsKeys::browserExtensionPageURL))
        return QUrl(*page, QUrl::StrictMode);
    return m_context.webSiteURL();
}

void DesktopSafariServices::getStateOfSafariExtension(const QString &, StateAnswer answer)
{
    answer(std::nullopt, std::nullopt);
}

void DesktopSafariServices::dispatchMessage(const QString &, const QString &, const QVariantMap &,
                                            Completion completion)
{
    completion(QStringLiteral("the browser extension cannot be reached on this desktop"));
}

void DesktopSafariServices::showPreferencesForExtension(const QString &, Completion completion)
{
    const QUrl page = extensionPageURL();
    const QString scheme = page.scheme().toLower();
    if (!page.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        completion(QStringLiteral("the extension's page is not a web address"));
        return;
    }
    m_context.openSystemSettings(page.toString(), [completion](bool opened) {
        completion(opened ? std::nullopt
                          : std::optional<QString>(QStringLiteral("no browser opened the page")));
    });
}
