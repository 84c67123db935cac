#pragma once

#include "App/Login/AppLoginState.h"
#include "App/Login/SignInRecord.h"

#include <QString>

#include <functional>
#include <optional>

// A failed service request as the app shell sees it.
struct RequestFailure
{
    int code = 0;                         // service or transport code
    QString description;                  // localized text
    bool hasRequest = false;              // whether the failed request is known
    std::optional<QString> authorization; // that request's "Authorization" header, when it had one
};

// What the app shell asks of the service client (request pipeline, token adapter). The service client
// installs its own implementation with AppContext::setServiceClient(); this base does nothing.
class ServiceClientLink
{
public:
    virtual ~ServiceClientLink() = default;
    // The sign-in state the token adapter decides on; pushed whenever one of the three changes.
    virtual void setSignInState(bool appInitAble, const std::optional<SignInRecord> &record, AppState state)
    {
        Q_UNUSED(appInitAble)
        Q_UNUSED(record)
        Q_UNUSED(state)
    }
    // The shared "Authorization" header: set to the token text as stored, or removed (none).
    virtual void setAuthorization(const std::optional<QString> &token) { Q_UNUSED(token) }
    // Drops every shared header.
    virtual void dropSharedHeaders() {}
    // Appends the token adapter to the shared interceptors.
    virtual void installTokenAdapter() {}
    // The pipeline's error callback (called from any thread).
    virtual void setErrorCallback(std::function<void(const RequestFailure &)> callback) { Q_UNUSED(callback) }
    // Cancels every request in flight without calling its completion.
    virtual void cancelAllRequests() {}
    // Builds "v1/completion/empty" and drops it unsent: only the shared interceptors see it, so the token
    // adapter can start a device sign-in.
    virtual void touchCompletionEmpty() {}
    // Sends "v1/completion/empty"; `done` gets the failure's description, or none on success (main thread).
    virtual void sendCompletionEmpty(std::function<void(const std::optional<QString> &)> done)
    {
        Q_UNUSED(done)
    }
};
