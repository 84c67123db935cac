#pragma once

#include <QString>
#include <QUrl>

// Where the program's pages live. They are served from our own secure scheme under the service's host
// ("orbel://<service host>/index.html"); images the page shows from the web are asked for under the same
// scheme and fetched by the program (the service's own host keeps the service's scheme, any other host
// is fetched over https).
namespace PageAddress {

inline constexpr char scheme[] = "orbel";
// The scheme's registered default port, which no page address uses: page addresses always spell their
// port, because the engine's "same origin" check for scripts fails on a custom scheme's default port.
inline constexpr int unusedDefaultPort = 65535;

// The service base address the pages are named after: the service client's, unless set here (tests).
QUrl serviceBaseUrl();
void setServiceBaseUrl(const QUrl &url);

// The host part of the page address: the service host with its port (the scheme's default port when
// the address has none), or the default host when the base address has no host.
QString pageHost(const QUrl &serviceBase = serviceBaseUrl());
// "orbel://<host>/index.html"
QUrl pageUrl(const QUrl &serviceBase = serviceBaseUrl());
// True for any address on the page's own origin (our scheme and the page host).
bool isOwnPage(const QUrl &url, const QUrl &serviceBase = serviceBaseUrl());
// The web address a page-scheme address stands for; invalid when it is not a page-scheme address
// with a host.
QUrl webUrl(const QUrl &pageSchemeUrl, const QUrl &serviceBase = serviceBaseUrl());

} // namespace PageAddress
