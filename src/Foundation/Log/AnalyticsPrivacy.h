#pragma once

#include <QVariantMap>

// Usage events never carry tokens, secrets, selected text or clipboard contents: parameters whose names
// say they hold one are removed before an event reaches the log or an endpoint.
namespace AnalyticsPrivacy {
bool isPrivateKey(const QString &key);
QVariantMap scrub(const QVariantMap &parameters);
} // namespace AnalyticsPrivacy
