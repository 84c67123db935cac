#pragma once

#include <QString>
#include <QUrl>

namespace AINetwork {
// Base address by environment: 0 development, 1 production, 2 preview, 3 this build's own (production).
// ORBEL_SERVICE_URL, when set to an http(s) address, replaces every one of them (read once, logged once).
QUrl baseURL(int environment = 3);
// `path` under the base address of `environment`; a leading "/" makes no difference.
QUrl serviceURL(const QString &path, int environment = 3);
// Whether `url` points at the service itself (same scheme, host and port as the base address, the current
// one unless given): only such requests may carry the sign-in token.
bool isServiceURL(const QUrl &url, const QUrl &base = baseURL());
// Whether this run talks to the production service (no ORBEL_SERVICE_URL in effect).
bool isProductionService();
} // namespace AINetwork
