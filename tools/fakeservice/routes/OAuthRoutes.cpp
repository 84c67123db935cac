/*
 * Plays an identity provider and two sign-ins that end in an account record. The provider's steps
 * run in order: authorize stores the caller's challenge under a fresh code, token exchanges that
 * code for an ID token, and one-tap turns an ID token into an account. The popup page needs none
 * of these steps and hands its record over by script. Both sign-ins register their token through
 * rememberSignedInAccount, so the user routes recognise it afterwards.
 */
#include "FakeService.h"
#include "RouteRegistry.h"
#include "routes/SignedInAccounts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

// The sign-in routes without a phone: an identity provider (authorization with a code challenge, the code
// exchanged for tokens), the service's one-tap sign-in with the provider's ID token, and the web sign-in page,
// which posts its sign-in result to the program on "toNative".
namespace {
struct OAuthState
{
    // One counter for codes, provider tokens and sign-in tokens: after a reset, a full run gives
    // auth-code-1, provider-id-token-2 and fake-oauth-token-3.
    int next = 1;
    QHash<QString, QString> challengeByCode; // authorization code → its S256 challenge, good once
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are set up.
OAuthState &state()
{
    static OAuthState oauth;
    return oauth;
}

// Builds the record only; the caller must remember it under the same token. Times are in seconds:
// the token lasts 86400 (a day), the refresh token 30 × 86400 = 2592000.
QJsonObject accountRecord(const QString &id, const QString &token)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("email"), id + QStringLiteral("@example.com")},
            {QStringLiteral("phone"), QString()},
            {QStringLiteral("avatar"), QString()},
            {QStringLiteral("register_type"), QStringLiteral("oauth2")},
            {QStringLiteral("nickname"), QStringLiteral("Web user")},
            {QStringLiteral("token"),
             QJsonObject{{QStringLiteral("token"), token},
                         {QStringLiteral("expire_at"), now + 86400},
                         {QStringLiteral("refresh_token"), token + QStringLiteral("-refresh")},
                         {QStringLiteral("refresh_expire_at"), now + 30 * 86400}}}};
}

// The provider routes report errors as a bare "error" object, the form OAuth clients expect, not
// in the service's envelope.
FakeResponse tokenError(const QString &error)
{
    return FakeResponse::json(QJsonObject{{QStringLiteral("error"), error}}, 400);
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    service.onReset([] { state() = OAuthState(); });

    // The provider's authorization page, answered at once: back to the loopback redirect with a code.
    service.route(QStringLiteral("GET"), QStringLiteral("/oauth/authorize"), [](const FakeRequest &request) {
        // The redirect address is itself escaped inside the query, so it is fully decoded before
        // being parsed as a URL.
        const QUrl redirect(request.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        const QString challenge = request.query.queryItemValue(QStringLiteral("code_challenge"));
        // The host must be written exactly so; "localhost" is refused. Port and path are free and
        // are kept for the answer.
        if (redirect.host() != QLatin1String("127.0.0.1") || challenge.isEmpty() ||
            request.query.queryItemValue(QStringLiteral("code_challenge_method")) != QLatin1String("S256"))
            return tokenError(QStringLiteral("invalid_request"));
        const QString code = QStringLiteral("auth-code-%1").arg(state().next++);
        // Waits here until the token route takes it or a reset drops it.
        state().challengeByCode.insert(code, challenge);
        QUrl target = redirect;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), code);
        query.addQueryItem(QStringLiteral("state"), request.query.queryItemValue(QStringLiteral("state")));
        // Replaces any query the redirect address already had. The "state" value goes back so that
        // the client can match the answer to its request.
        target.setQuery(query);
        FakeResponse response;
        response.status = 302;
        response.headers.append({QByteArrayLiteral("Location"), target.toEncoded()});
        return response;
    });

    // The code for tokens: the verifier must hash to the challenge the code was given for.
    service.route(QStringLiteral("POST"), QStringLiteral("/oauth/token"), [](const FakeRequest &request) {
        // The body is form-encoded, unlike the JSON bodies of the one-tap route.
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString code = form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const QString verifier = form.queryItemValue(QStringLiteral("code_verifier"), QUrl::FullyDecoded);
        if (!state().challengeByCode.contains(code))
            return tokenError(QStringLiteral("invalid_grant"));
        // Taking the code removes it before the verifier is checked, so a wrong verifier uses it
        // up too and the client must authorize again.
        const QString challenge = state().challengeByCode.take(code);
        // SHA-256 gives 32 bytes, which are 43 characters in URL-safe base64 without padding. A
        // challenge with "=" at its end or with "+" or "/" in it would not match.
        const QByteArray hashed =
            QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if (verifier.isEmpty() || QString::fromLatin1(hashed) != challenge)
            return tokenError(QStringLiteral("invalid_grant"));
        const int n = state().next++;
        return FakeResponse::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("provider-access-%1").arg(n)},
                                              {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                              {QStringLiteral("expires_in"), 3600},
                                              {QStringLiteral("id_token"), QStringLiteral("provider-id-token-%1").arg(n)}});
    });

    // The service's one-tap sign-in: any ID token of the provider is an account.
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/user/oauth/oauth_one_tap"),
                  [](const FakeRequest &request) {
                      const QJsonObject body = request.jsonBody();
                      const QString idToken = body.value(QLatin1String("id_token")).toString();
                      // "platform" only has to be present; its value changes nothing in the
                      // result.
                      if (idToken.isEmpty() || body.value(QLatin1String("platform")).toString().isEmpty())
                          return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("id_token required"));
                      const QString token = QStringLiteral("fake-oauth-token-%1").arg(state().next++);
                      // The account id follows from the ID token alone, so signing in again with
                      // the same one gives the same id under a new token, while the earlier token
                      // stays known.
                      const QJsonObject record = accountRecord(QStringLiteral("google-") + idToken, token);
                      rememberSignedInAccount(token, record);
                      return FakeResponse::envelope(0, record);
                  });

    // The web sign-in page: signs in at once and posts the result the way the real page does.
    service.route(QStringLiteral("GET"), QStringLiteral("/login/popup"), [](const FakeRequest &) {
        const QString webToken = QStringLiteral("fake-web-token-%1").arg(state().next++);
        QJsonObject record = accountRecord(QStringLiteral("web-user"), webToken);
        // Remembered before the change below, so /v1/user/info later reports the refresh expiry as
        // a number.
        rememberSignedInAccount(webToken, record);
        // toObject() gives a copy, which is why the changed token has to be put back into the
        // record.
        QJsonObject token = record.value(QLatin1String("token")).toObject();
        // The page sends the refresh expiry as a text of digits.
        token.insert(QStringLiteral("refresh_expire_at"),
                     QString::number(token.value(QLatin1String("refresh_expire_at")).toInteger()));
        record.insert(QStringLiteral("token"), token);
        // The record is turned into text and then placed as a string inside a second object, so
        // the receiver has to parse twice: the message's "data", then the "loginData" within it.
        const QString data = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("loginData"), record}}).toJson(QJsonDocument::Compact));
        const QByteArray message = QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
        FakeResponse response;
        response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/html; charset=utf-8")});
        response.body = QByteArrayLiteral("<!doctype html><html><body><p>Signing in</p><script>"
                                          "window.webkit.messageHandlers.toNative.postMessage(") +
                        message + QByteArrayLiteral(");</script></body></html>");
        return response;
    });
});
