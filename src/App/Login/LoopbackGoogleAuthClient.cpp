/*
 * Signs the user in through the browser with the authorization-code flow and hands the outcome to
 * m_completion. signIn() builds a flow that owns its access manager and listener, starts the time
 * limit and has the authorization page opened; onCallback() sees the redirect, after which the
 * flow exchanges the code for tokens. Once a sign-in runs, success, refusal, failure, time-out and
 * replacement all end in finish(), which clears the state before it calls the completion. A set
 * m_completion marks a sign-in as running.
 */
#include "App/Login/LoopbackGoogleAuthClient.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcGoogleSignIn, "orbel.signin.google")

namespace {
const QString kDefaultAuthorization = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
const QString kDefaultToken = QStringLiteral("https://oauth2.googleapis.com/token");

// Base64 in its URL-safe alphabet without padding, the form a code challenge needs: 32 bytes give
// 44 characters with one "=" at the end, so 43 remain.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// 32 random bytes: a verifier of 43 characters.
QByteArray newVerifier()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange() counts 32-bit words, not bytes: 32 / 4 = 8 words fill the array. The system
    // generator is used because the verifier must be unguessable.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return base64Url(bytes);
}

// The token endpoint's reply is bounded in size and time, whatever the provider sends.
class BoundedAccessManager : public QNetworkAccessManager
{
public:
    explicit BoundedAccessManager(QObject *parent)
        : QNetworkAccessManager(parent)
    {
        setTransferTimeout(LoopbackGoogleAuthClient::tokenReplyTimeoutMs);
        // Redirects are not followed, so the code, the verifier and the client secret are not sent
        // on to another address.
        setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            // A reply of 65536 bytes still passes and one more byte aborts it. The abort finishes
            // the reply with an error, which the handler in signIn() reports as a failed token
            // request.
            if (received > LoopbackGoogleAuthClient::maxTokenReplyBytes)
                reply->abort();
        });
        return reply;
    }
};

ServiceError cancelled()
{
    return ServiceError{QStringLiteral("The sign-in was cancelled."), GoogleAuthClient::cancelCode};
}
} // namespace

LoopbackGoogleAuthClient::Config LoopbackGoogleAuthClient::configFromSettings(const SettingsStore &settings)
{
    // A missing client id becomes an empty string, which isConfigured() then reports, whereas
    // missing endpoints get defaults.
    return {settings.stringValue(SettingsKeys::googleClientId).value_or(QString()),
            settings.stringValue(SettingsKeys::googleClientSecret).value_or(QString()),
            QUrl(settings.stringValue(SettingsKeys::googleAuthorizationURL).value_or(kDefaultAuthorization)),
            QUrl(settings.stringValue(SettingsKeys::googleTokenURL).value_or(kDefaultToken))};
}

LoopbackGoogleAuthClient::LoopbackGoogleAuthClient(Config config, std::function<bool(const QUrl &)> openBrowser,
                                                   QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_openBrowser(std::move(openBrowser))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(redirectTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        qCInfo(lcGoogleSignIn) << "the sign-in did not finish in time";
        finish(std::nullopt, cancelled());
    });
}

LoopbackGoogleAuthClient::~LoopbackGoogleAuthClient()
{
    // Dropped first, so destruction reports no outcome. The flow is deleted here, with its
    // listener and access manager, while the members that its handlers use still exist.
    m_completion = nullptr;
    delete m_flow;
}

bool LoopbackGoogleAuthClient::isConfigured() const
{
    // The client secret is not checked: a sign-in may start without one.
    return !m_config.clientId.isEmpty() && m_config.authorizationUrl.isValid() && m_config.tokenUrl.isValid();
}

quint16 LoopbackGoogleAuthClient::listeningPort() const
{
    return m_listener && m_listener->isListening() ? m_listener->port() : 0;
}

void LoopbackGoogleAuthClient::signIn(Completion completion)
{
    // The running sign-in ends before its flow, verifier and completion are overwritten; its
    // caller gets the cancel before the new one starts.
    if (m_completion) {
        qCInfo(lcGoogleSignIn) << "a new sign-in replaces the running one";
        finish(std::nullopt, cancelled());
    }
    if (!isConfigured()) {
        qCWarning(lcGoogleSignIn) << "Google sign-in has no client id";
        // m_completion is not set yet, so finish() would have nobody to tell; the caller hears of
        // it before signIn() returns.
        completion(std::nullopt, ServiceError{QStringLiteral("Login failed, please try again."), 0});
        return;
    }
    m_completion = std::move(completion);
    m_verifier = newVerifier();
    // The hash covers the 43-character text, not the 32 random bytes, because the provider hashes
    // the verifier as it is sent.
    const QByteArray challenge = base64Url(QCryptographicHash::hash(m_verifier, QCryptographicHash::Sha256));

    auto *flow = new QOAuth2AuthorizationCodeFlow(this);
    m_flow = flow;
    auto *access = new BoundedAccessManager(flow);
    flow->setNetworkAccessManager(access);
    // Port 0 lets the system pick a free port. The flow is the parent, so the listener goes away
    // with it.
    auto *listener = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, flow);
    m_listener = listener;
    listener->setCallbackText(tr("You are signed in. You can close this page and return to Orbel."));
    flow->setReplyHandler(listener);
    flow->setAuthorizationUrl(m_config.authorizationUrl);
    flow->setAccessTokenUrl(m_config.tokenUrl);
    flow->setClientIdentifier(m_config.clientId);
    flow->setClientIdentifierSharedKey(m_config.clientSecret);
    // "openid" makes the provider add the id_token that the granted handler reads.
    flow->setScope(QStringLiteral("openid email profile"));
    // Qt's flow has no code challenge of its own: the challenge goes with the authorization, the verifier
    // with the code.
    const QByteArray verifier = m_verifier;
    // The function holds its own copies, so it does not depend on m_verifier, which finish()
    // clears.
    flow->setModifyParametersFunction(
        [verifier, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
            if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
                parameters->insert(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
                parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
                parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
            }
        });
    // After the flow's own handler, which drops a redirect whose state is not this flow's.
    connect(listener, &QAbstractOAuthReplyHandler::callbackReceived, this, &LoopbackGoogleAuthClient::onCallback);
    // Emitted by grant(). A missing openBrowser function counts as a browser that did not open.
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl &url) {
        if (!m_openBrowser || !m_openBrowser(url)) {
            qCWarning(lcGoogleSignIn) << "the browser could not be opened";
            finish(std::nullopt, ServiceError{QStringLiteral("The browser could not be opened."), 0});
        }
    });
    // Both tokens are read before finish() lets go of the flow.
    connect(flow, &QAbstractOAuth::granted, this, [this, flow] {
        finish(GoogleAuthResult{flow->extraTokens().value(QStringLiteral("id_token")).toString(), flow->token()},
               std::nullopt);
    });
    connect(flow, &QAbstractOAuth::requestFailed, this, [this](QAbstractOAuth::Error error) {
        qCWarning(lcGoogleSignIn) << "the token request failed:" << int(error);
        finish(std::nullopt, ServiceError{QStringLiteral("The token request failed."), 0});
    });
    // One failed request can arrive both here and through requestFailed. The first to call
    // finish() disconnects the other, so the completion runs once.
    connect(access, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
        if (reply->error() == QNetworkReply::NoError)
            return;
        qCWarning(lcGoogleSignIn) << "the token request failed, status"
                                  << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finish(std::nullopt, ServiceError{QStringLiteral("The token request failed."), 0});
    });
    // Checked before the browser opens: without a listener the redirect could not come back.
    if (!listener->isListening()) {
        qCWarning(lcGoogleSignIn) << "no loopback port for the redirect";
        finish(std::nullopt, ServiceError{QStringLiteral("Login failed, please try again."), 0});
        return;
    }
    m_timeout.start();
    // Comes last because finish() may already have run when it returns, if the browser did not
    // open.
    flow->grant();
}

void LoopbackGoogleAuthClient::onCallback(const QVariantMap &values)
{
    // The listener passes on whatever reaches its port, so a request with another state is ignored
    // and the sign-in goes on waiting. After finish() there is no flow, and a late redirect ends
    // here too.
    if (!m_flow || values.value(QStringLiteral("state")).toString() != m_flow->state()) {
        qCWarning(lcGoogleSignIn) << "ignored a redirect that does not belong to the running sign-in";
        return;
    }
    // The one redirect of this sign-in: nothing else is listened for. The time limit stays until the token
    // reply is in.
    QMetaObject::invokeMethod(
        this, [listener = m_listener] { if (listener) listener->close(); }, Qt::QueuedConnection);
    Q_EMIT browserReturned();
    const QString error = values.value(QStringLiteral("error")).toString();
    if (error.isEmpty())
        return; // the flow now exchanges the code
    if (error == QLatin1String("access_denied")) {
        qCInfo(lcGoogleSignIn) << "the user declined the sign-in";
        finish(std::nullopt, cancelled());
    } else {
        // The text comes from the redirect, so the log takes at most 64 characters of it.
        qCWarning(lcGoogleSignIn) << "the provider refused the sign-in:" << error.left(64);
        finish(std::nullopt, ServiceError{QStringLiteral("Login failed, please try again."), 0});
    }
}

void LoopbackGoogleAuthClient::finish(const std::optional<GoogleAuthResult> &result,
                                      const std::optional<ServiceError> &error)
{
    m_timeout.stop();
    if (m_listener)
        m_listener->close();
    if (m_flow) {
        // The flow lives on until the event loop deletes it, so its signals are cut off first. It
        // is not deleted directly because finish() often runs inside a signal of the flow or of
        // its access manager.
        m_flow->disconnect(this);
        m_flow->networkAccessManager()->disconnect(this);
        m_flow->deleteLater();
    }
    m_flow = nullptr;
    m_listener = nullptr;
    m_verifier.clear();
    // Taken out before the call, with the flow already released, so the completion can start a new
    // signIn() that does not see itself as a replacement.
    const Completion completion = std::exchange(m_completion, nullptr);
    if (completion)
        completion(result, error);
}
