#pragma once

#include <QUrl>

// Which service this run talks to: the one definition the service client, the device id and the store
// share. ORBEL_SERVICE_URL, when set to an http(s) address, replaces the built-in address (read once,
// logged once); an invalid value is ignored, and the run stays on production.
namespace ServiceEnvironment {
// The address that replaces the built-in one, or an empty URL.
QUrl overrideAddress();
// Whether this run talks to the production service (no override in effect).
bool isProduction();
} // namespace ServiceEnvironment
