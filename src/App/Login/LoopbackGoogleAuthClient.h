#pragma once

#include "App/Login/GoogleAuthClient.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;
class SettingsStore;

// Google sign-in through the user's browser: the authorization-code flow with a code challenge (S256), the
// redirect taken by a listener on 127.0.0.1 at a random port that answers one redirect and closes. The flow
// checks the returned state; "error=access_denied", a new sign-in and five minutes without an outcome end as a
// cancel. Neither the code, the tokens nor the client secret reach the log.
class LoopbackGoogleAuthClient : public QObject, public GoogleAuthClient
{
    Q_OBJECT
public:
    struct Config
    {
        QString clientId;
        QString clientSecret;
        QUrl authorizationUrl;
        QUrl tokenUrl;
    };
    static constexpr int redirectTimeoutMs = 5 * 60 * 1000;
    static constexpr int tokenReplyTimeoutMs = 30 * 1000;
    static constexpr qint64 maxTokenReplyBytes = 64 * 1024;

    // The settings' client and endpoints (the provider's public ones when none are set).
    static Config configFromSettings(const SettingsStore &settings);

    // `openBrowser` shows the authorization page (the desktop's default browser in the program).
    LoopbackGoogleAuthClient(Config config, std::function<bool(const QUrl &)> openBrowser,
                             QObject *parent = nullptr);
    ~LoopbackGoogleAuthClient() override;

    bool isConfigured() const override;
    void signIn(Completion completion) override;

    // The loopback port of the running sign-in's listener; 0 when none listens.
    quint16 listeningPort() const;
    // Test seam: how long the flow waits for the redirect.
    void setRedirectTimeoutMs(int ms) { m_timeout.setInterval(ms); }

Q_SIGNALS:
    // The browser returned to the program (a redirect was taken): the sign-in window comes forward.
    void browserReturned();

private:
    void finish(const std::optional<GoogleAuthResult> &result, const std::optional<ServiceError> &error);
    void onCallback(const QVariantMap &values);

    Config m_config;
    std::function<bool(const QUrl &)> m_openBrowser;
    QTimer m_timeout;
    QPointer<QOAuth2AuthorizationCodeFlow> m_flow;
    QPointer<QOAuthHttpServerReplyHandler> m_listener;
    QByteArray m_verifier;
    Completion m_completion;
};
