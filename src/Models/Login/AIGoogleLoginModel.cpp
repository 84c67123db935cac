/*
 * Carries a Google sign-in from the client to the service: signIn() starts it,
 * handleGoogleResult() checks the outcome and oauthOneTap() sends the ID token on. The completion
 * is handed along these steps, and each early exit calls it with an error and returns.
 */
#include "Models/Login/AIGoogleLoginModel.h"

#include "Service/OAuthLoginEndpoints.h"

#include <QPointer>

namespace {
// Not owned: nothing here deletes it, and it is null until setSharedClient() runs.
GoogleAuthClient *g_client = nullptr;
} // namespace

void AIGoogleLoginModel::setSharedClient(GoogleAuthClient *client)
{
    g_client = client;
}

GoogleAuthClient *AIGoogleLoginModel::sharedClient()
{
    return g_client;
}

AIGoogleLoginModel::AIGoogleLoginModel(GoogleAuthClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{}

void AIGoogleLoginModel::signIn(Completion completion)
{
    // Without a client id nothing would ever answer: the caller hears it at once.
    if (!isConfigured()) {
        completion(ServiceError{tr("Login failed, please try again."), 0});
        return;
    }
    // The client may answer after this model is destroyed; the reply is then dropped and the
    // completion is not called.
    QPointer<AIGoogleLoginModel> self(this);
    m_client->signIn([self, completion](const std::optional<GoogleAuthResult> &result,
                                        const std::optional<ServiceError> &error) {
        if (self)
            self->handleGoogleResult(result, error, completion);
    });
}

void AIGoogleLoginModel::handleGoogleResult(const std::optional<GoogleAuthResult> &result,
                                            const std::optional<ServiceError> &error,
                                            const Completion &completion)
{
    // An error wins even when a result came with it.
    if (error) {
        completion(error);
        return;
    }
    if (!result || result->idToken.isEmpty()) {
        completion(ServiceError{QStringLiteral("login error, try again"), missingTokenCode});
        return;
    }
    AINetwork::oauthOneTap(result->idToken, QStringLiteral("google"), this, completion);
}
