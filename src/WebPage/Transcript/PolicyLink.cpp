#include "WebPage/Transcript/PolicyLink.h"

#include <QUrl>

namespace {

QString pathWithoutTrailingSlashes(const QUrl &url)
{
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A port left out is the scheme's own: "https://host" and "https://host:443" are one origin.
int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

namespace PolicyLink {

bool matches(const QString &policyAddress, const QString &link)
{
    const QUrl policy(policyAddress, QUrl::StrictMode);
    const QUrl url(link, QUrl::StrictMode);
    if (!policy.isValid() || !url.isValid() || policy.host().isEmpty())
        return false;
    // The origin as a whole; a user name before the host would make another host look like ours.
    if (url.scheme().compare(policy.scheme(), Qt::CaseInsensitive) != 0 || url.host() != policy.host() ||
        portOf(url) != portOf(policy) || !url.userInfo().isEmpty())
        return false;
    const QString base = pathWithoutTrailingSlashes(policy);
    const QString path = url.path(QUrl::FullyEncoded);
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

} // namespace PolicyLink
