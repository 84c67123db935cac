#pragma once

#include <QString>

#include <optional>

// Whether and how the program is signed in, derived from the stored sign-in record alone.
enum class AppLoginState { unLogin, deviceLogin, accountLogin };

// Whether this device is tied to an account; stored under "appStateKey" and only ever raised.
enum class AppState { unknow = 0, unbing = 1, binged = 2 };

namespace AppLoginStates {
QString rawValue(AppLoginState state);
// Any other text reads as no state.
std::optional<AppLoginState> fromRawValue(const QString &raw);
} // namespace AppLoginStates
