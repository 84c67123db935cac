/*
 * Works out the service's addresses and tells whether a URL belongs to the service. baseURL picks
 * the base, serviceURL joins a path to it, and isServiceURL compares against it; PublicConfigure
 * relies on that answer before sending the shared Authorization header.
 */
#include "Service/ServiceAddress.h"

#include "Foundation/ServiceEnvironment.h"

namespace {
// The maker's hosts; which one a build calls is chosen by the environment selector.
const char *const developmentAddress = "https://dev-api.orbel.app/api";
const char *const productionAddress = "https://api.orbel.app/api";
const char *const previewAddress = "https://preview-api.orbel.app/api";
} // namespace

namespace AINetwork {

QUrl baseURL(int environment)
{
    // An override wins before the environment is looked at.
    const QUrl overridden = ServiceEnvironment::overrideAddress();
    if (!overridden.isEmpty())
        return overridden;
    switch (environment) {
    case 0:
        return QUrl(QString::fromLatin1(developmentAddress));
    case 2:
        return QUrl(QString::fromLatin1(previewAddress));
    // Takes 1, 3 and any unknown number.
    default:
        return QUrl(QString::fromLatin1(productionAddress));
    }
}

QUrl serviceURL(const QString &path, int environment)
{
    QUrl url = baseURL(environment);
    QString base = url.path();
    // Stripping slashes on both sides leaves exactly one at the joint: "/api/" and "/v1/x" give
    // "/api/v1/x".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    url.setPath(base + QLatin1Char('/') + tail);
    return url;
}

bool isServiceURL(const QUrl &url, const QUrl &base)
{
    // A missing port counts as the scheme's default, so an https address with ":443" equals one
    // without. The path is not compared.
    return url.scheme() == base.scheme() && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           url.port(base.scheme() == QLatin1String("https") ? 443 : 80) ==
               base.port(base.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isProductionService()
{
    return ServiceEnvironment::isProduction();
}

} // namespace AINetwork
