#pragma once

#include "Service/Pipeline/ServiceError.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The one-tap sign-in: an identity provider's ID token exchanged for the service's sign-in record. The request
// carries the token adapter's exclusion header (no stored token, no guest sign-in on the way). The log gets
// method, path, HTTP status and reply code, never a body: the request holds the ID token, the reply the tokens.
namespace AINetwork {

using OneTapCompletion = std::function<void(const std::optional<ServiceError> &error)>;

// POST "/v1/user/oauth/oauth_one_tap" {"app_name", "app_version", "from": "mac", "id_token", "device_id",
// "platform"}.
std::shared_ptr<ServiceRequest> oauthOneTapRequest(const QString &idToken, const QString &platform);

// No error when the service answered code 0 with a record, which is then already handed to the shell to store;
// else the domain is the reply's "msg" and the code its "code" (0 for a success without a record), or the
// failed request's description and code. Called once on the thread of `context`, never once it is gone.
void oauthOneTap(const QString &idToken, const QString &platform, QObject *context,
                 OneTapCompletion completion);

} // namespace AINetwork
