#pragma once

#include <QString>
#include <QUrl>

// Where the program's pages live. They are served from our own secure scheme under the service's host
// ("orbel://<service host>/index.html"); images the page shows from the web are asked for under the same
// scheme and fetched by the program (the service's own host keeps the service's scheme, any other host
// is fetched over https).
namespace PageAddress {

inline constexpr char scheme[] = "orbel";

// The service base address the pages are named after; ORBEL_SERVICE_URL unless set here.
QUrl serviceBaseUrl();
void setServiceBaseUrl(const QUrl &url);

// The host part of the page address: the service host (with its port, if any), or the default host
// when the base address has none.
QString pageHost(const QUrl &serviceBase = serviceBaseUrl());
// "orbel://<host>/index.html"
QUrl pageUrl(const QUrl &serviceBase = serviceBaseUrl());
// True for any address on the page's own origin (our scheme and the page host).
bool isOwnPage(const QUrl &url, const QUrl &serviceBase = serviceBaseUrl());
// The web address a page-scheme address stands for; invalid when it is not a page-scheme address
// with a host.
QUrl webUrl(const QUrl &pageSchemeUrl, const QUrl &serviceBase = serviceBaseUrl());

} // namespace PageAddress
