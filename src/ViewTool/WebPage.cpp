#include "ViewTool/WebPage.h"

#include "ViewTool/PageAddress.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebPage, "orbel.page")

namespace {

// Stands in for a new window: takes the first address meant for it, hands it on and goes away, so no
// second window is ever made.
class LinkCatcher : public QWebEnginePage
{
public:
    LinkCatcher(QWebEngineProfile *profile, QObject *parent, std::function<void(const QUrl &)> onUrl)
        : QWebEnginePage(profile, parent)
        , m_onUrl(std::move(onUrl))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (m_onUrl)
            m_onUrl(url);
        m_onUrl = nullptr;
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl &)> m_onUrl;
};

} // namespace

WebPage::WebPage(QWebEngineProfile *profile, bool confined, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_confined(confined)
{
}

bool WebPage::isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (!m_confined)
        return true;
    // The page has no frames of its own, and its main frame stays on its origin.
    if (isMainFrame && PageAddress::isOwnPage(url))
        return true;
    qCDebug(lcWebPage) << "refused navigation away from the page to" << url.scheme();
    return false;
}

QWebEnginePage *WebPage::createWindow(WebWindowType)
{
    // What a new window would show loads in this page instead, when the page may go there.
    return new LinkCatcher(profile(), this, [this](const QUrl &url) {
        if (!m_confined || PageAddress::isOwnPage(url))
            load(url);
    });
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                       const QString &sourceID)
{
    // Page output may quote chat text: debug level only.
    Q_UNUSED(level)
    qCDebug(lcWebPage).noquote() << sourceID.section(QLatin1Char('/'), -1) << lineNumber << message;
}
