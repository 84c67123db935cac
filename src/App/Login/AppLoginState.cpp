/*
 * Converts sign-in states to text and back; the way back compares against rawValue(), so both
 * directions share one spelling.
 */
#include "App/Login/AppLoginState.h"

QString AppLoginStates::rawValue(AppLoginState state)
{
    switch (state) {
    case AppLoginState::unLogin:
        return QStringLiteral("unLogin");
    case AppLoginState::deviceLogin:
        return QStringLiteral("deviceLogin");
    case AppLoginState::accountLogin:
        return QStringLiteral("accountLogin");
    }
    return {};
}

std::optional<AppLoginState> AppLoginStates::fromRawValue(const QString &raw)
{
    // A new state must join this list too, or its text reads back as none.
    for (AppLoginState state :
         {AppLoginState::unLogin, AppLoginState::deviceLogin, AppLoginState::accountLogin}) {
        if (rawValue(state) == raw)
            return state;
    }
    return std::nullopt;
}
