#include "WebPage/WebPage.h"

#include "WebPage/PageAddress.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebPage, "orbel.page")

namespace WebPage {

bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

bool acceptsNavigation(const QUrl &url, bool isMainFrame, bool confined)
{
    if (!confined)
        return true;
    if (isMainFrame && PageAddress::isOwnPage(url))
        return true;
    qCDebug(lcWebPage) << "refused navigation away from the page to" << url.scheme();
    return false;
}

} // namespace WebPage
