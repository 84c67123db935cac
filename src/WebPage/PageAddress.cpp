/*
 * Translates between addresses on the page scheme and the web addresses they stand for. The
 * service base comes from the service client unless an override is set, and the page host is
 * derived from it. pageHost() spells the port out and isOwnPage() compares against that text, so
 * an address without a port is not on the page's origin.
 */
#include "WebPage/PageAddress.h"

#include "Service/ServiceAddress.h"

namespace {

// Used when the service base address carries no host.
constexpr char defaultServiceHost[] = "api.kestrune.com";

QUrl &overriddenBase()
{
    static QUrl url;
    return url;
}

QString hostWithPort(const QUrl &url)
{
    if (url.host().isEmpty())
        return QString();
    return url.port() >= 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
}

} // namespace

namespace PageAddress {

QUrl serviceBaseUrl()
{
    // Setting an empty address brings the client's own back, since an empty QUrl is not valid.
    return overriddenBase().isValid() ? overriddenBase() : AINetwork::baseURL();
}

void setServiceBaseUrl(const QUrl &url)
{
    overriddenBase() = url;
}

QString pageHost(const QUrl &serviceBase)
{
    const bool http = serviceBase.scheme() == QLatin1String("http");
    const QString host =
        serviceBase.host().isEmpty() ? QLatin1String(defaultServiceHost) : serviceBase.host();
    const int port = serviceBase.host().isEmpty() ? 443 : serviceBase.port(http ? 80 : 443);
    return host + QLatin1Char(':') + QString::number(port);
}

QUrl pageUrl(const QUrl &serviceBase)
{
    return QUrl(QLatin1String(scheme) + QStringLiteral("://") + pageHost(serviceBase) +
                QStringLiteral("/index.html"));
}

bool isOwnPage(const QUrl &url, const QUrl &serviceBase)
{
    return url.scheme() == QLatin1String(scheme) && hostWithPort(url) == pageHost(serviceBase);
}

QUrl webUrl(const QUrl &pageSchemeUrl, const QUrl &serviceBase)
{
    if (pageSchemeUrl.scheme() != QLatin1String(scheme) || pageSchemeUrl.host().isEmpty())
        return QUrl();
    QUrl web(pageSchemeUrl);
    web.setFragment(QString()); // the page's own part of an address never goes over the network
    const QString serviceScheme = serviceBase.scheme();
    const int servicePort = serviceBase.port(serviceScheme == QLatin1String("http") ? 80 : 443);
    // With an http base on port 8080, a request for the same host on port 8080 goes out as http;
    // the same host on port 9000 counts as foreign and goes out as https, still on port 9000.
    const bool serviceHost = pageSchemeUrl.host() == serviceBase.host() &&
                             (pageSchemeUrl.port() == -1 || pageSchemeUrl.port() == servicePort);
    web.setScheme(serviceHost &&
                          (serviceScheme == QLatin1String("http") || serviceScheme == QLatin1String("https"))
                      ? serviceScheme
                      : QStringLiteral("https"));
    // Page addresses spell out port 443, so a default port is dropped here to give the web address
    // one spelling.
    if (web.port() == (web.scheme() == QLatin1String("http") ? 80 : 443))
        web.setPort(-1);
    return web;
}

} // namespace PageAddress
