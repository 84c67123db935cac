#pragma once

#include "Service/Pipeline/ServiceError.h"

#include <QString>

#include <functional>
#include <optional>

// The provider's tokens of one Google sign-in.
struct GoogleAuthResult
{
    QString idToken;
    QString accessToken;
};

// Google's sign-in as the program sees it: the user signs in with the provider and the provider's tokens come
// back, or an error (code `cancelCode` when the user gave up or the sign-in was replaced or timed out).
class GoogleAuthClient
{
public:
    static constexpr int cancelCode = -5;
    using Completion =
        std::function<void(const std::optional<GoogleAuthResult> &result, const std::optional<ServiceError> &error)>;

    virtual ~GoogleAuthClient() = default;
    // False while no client id is set: the sign-in cannot start.
    virtual bool isConfigured() const = 0;
    // Starts a sign-in; `completion` is called once, on the main thread. A sign-in still running ends as a
    // cancel first.
    virtual void signIn(Completion completion) = 0;
};
