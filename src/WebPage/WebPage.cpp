/*
 * Decides which addresses a page may navigate to and which links may go to the system, and cuts a
 * mail link down before it goes there.
 */
#include "WebPage/WebPage.h"

#include "WebPage/PageAddress.h"

#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcWebPage, "orbel.page")

namespace WebPage {

bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

QUrl linkToOpen(const QUrl &url)
{
    if (url.scheme() != QLatin1String("mailto"))
        return url;
    const QUrlQuery query(url);
    QUrlQuery kept;
    // Rebuilt from the two allowed fields, so "subject=Hi&cc=x&body=Yo" becomes
    // "subject=Hi&body=Yo". Values stay percent-encoded throughout, so an encoded "&" cannot start
    // a new field.
    for (const QString &field : {QStringLiteral("subject"), QStringLiteral("body")}) {
        if (query.hasQueryItem(field))
            kept.addQueryItem(field, query.queryItemValue(field, QUrl::FullyEncoded));
    }
    QUrl mail(url);
    mail.setFragment(QString());
    mail.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return mail;
}

bool acceptsNavigation(const QUrl &url, bool isMainFrame, bool confined)
{
    if (!confined)
        return true;
    // A subframe is refused even when it asks for the page's own address.
    if (isMainFrame && PageAddress::isOwnPage(url))
        return true;
    qCDebug(lcWebPage) << "refused navigation away from the page to" << url.scheme();
    return false;
}

} // namespace WebPage
