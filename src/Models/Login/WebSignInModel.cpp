/*
 * Builds the address of the sign-in page and carries one sign-in from the page's message to the
 * caller. An accepted message is stored first, then reported, and then the window is closed; the
 * close button reports without storing. Both outcomes share one callback, which report() uses up,
 * so whichever comes first is the one the caller hears.
 */
#include "Models/Login/WebSignInModel.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"
#include "Models/Login/WebSignInMessage.h"

#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcWebSignIn, "orbel.signin.web")

QUrl WebSignInModel::pageAddress(const QUrl &webSite)
{
    if (webSite.host().isEmpty())
        return {};
    QUrl page;
    const QString host = webSite.host();
    const bool loopback = host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
                          host == QLatin1String("::1");
    if (webSite.scheme() == QLatin1String("http") && loopback) {
        page.setScheme(QStringLiteral("http"));
        // A site without a port gives -1 here, which leaves the port out.
        page.setPort(webSite.port());
    } else {
        page.setScheme(QStringLiteral("https"));
    }
    page.setHost(host);
    page.setPath(QStringLiteral("/login/popup"));
    page.setQuery(QStringLiteral("isCNMacUser=1"));
    return page;
}

QUrl WebSignInModel::signInPage(const QUrl &webSite, const QUrl &serviceOverride)
{
    return pageAddress(serviceOverride.isEmpty() ? webSite : serviceOverride);
}

WebSignInModel::WebSignInModel(Callback loginCallBack, std::function<void()> closeWindow, QObject *parent)
    : QObject(parent)
    , m_loginCallBack(std::move(loginCallBack))
    , m_closeWindow(std::move(closeWindow))
{}

bool WebSignInModel::handlePageMessage(const QJsonValue &body)
{
    // The body holds the tokens: only whether it signed someone in reaches the log.
    const std::optional<SignInRecord> record = WebSignInMessage::read(body);
    if (!record) {
        qCInfo(lcWebSignIn) << "ignored a page message that signs in nobody";
        return false;
    }
    AppContext::shared().saveUserLoginInfo(record);
    qCInfo(lcWebSignIn) << "signed in on the web page";
    report(false);
    // Tested after the report, since the callback may have called detach().
    if (m_closeWindow)
        m_closeWindow();
    return true;
}

void WebSignInModel::closeButtonPressed()
{
    Analytics::log(GAEvent::orbelbar_safari_guide_close);
    report(true);
}

void WebSignInModel::detach()
{
    m_loginCallBack = nullptr;
    m_closeWindow = nullptr;
}

// The member is emptied before the call, so a callback that leads back here finds nothing left to
// call.
void WebSignInModel::report(bool closed)
{
    // Once per opening: the window goes after either outcome.
    if (const Callback callback = std::exchange(m_loginCallBack, nullptr))
        callback(closed);
}
