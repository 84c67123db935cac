#pragma once

#include "App/Login/GoogleAuthClient.h"
#include "Service/Pipeline/ServiceError.h"

#include <QObject>

#include <functional>
#include <optional>

// The Google route of the sign-in: the provider's sign-in (through `GoogleAuthClient`), then its ID token
// exchanged at the service for the sign-in record, which the shell stores before the completion runs.
class AIGoogleLoginModel : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<ServiceError> &error)>;
    static constexpr int missingTokenCode = 567890;

    // The program's client, set by the shell at start (none: Google sign-in is not offered).
    static void setSharedClient(GoogleAuthClient *client);
    static GoogleAuthClient *sharedClient();

    explicit AIGoogleLoginModel(GoogleAuthClient *client, QObject *parent = nullptr);

    bool isConfigured() const { return m_client && m_client->isConfigured(); }
    // Calls `completion` once on the main thread: no error once the record is stored; the provider's error
    // as it came (code -5: cancelled); an error when no client id is configured.
    void signIn(Completion completion);
    void handleGoogleResult(const std::optional<GoogleAuthResult> &result, const std::optional<ServiceError> &error,
                            const Completion &completion);

private:
    GoogleAuthClient *m_client;
};
