#pragma once

#include <QString>

namespace AINetwork::CompletionAppInfo {

// The common application name that every completion request carries.
QString appName();
// The running program's short version, "1.0.0" when none is set.
QString appVersion();

} // namespace AINetwork::CompletionAppInfo
