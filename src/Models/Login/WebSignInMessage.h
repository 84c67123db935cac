#pragma once

#include "App/Login/SignInRecord.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// The web sign-in page's result, as it posts it on "toNative": {"data": "<JSON text>"} whose "loginData"
// is the account. Texts read numbers as their decimal text and booleans as "true"/"false"; whole numbers read
// numbers with any fraction cut, and texts of digits as their number. A message without "loginData", without
// a token, or whose "data" is no text gives no record: it would sign in nobody.
namespace WebSignInMessage {

std::optional<SignInRecord> read(const QJsonValue &body);

} // namespace WebSignInMessage
