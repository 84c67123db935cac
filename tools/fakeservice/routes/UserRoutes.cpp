/*
 * Signs users in by device or by phone and answers account requests for the tokens handed out.
 * Each sign-in ends with a record in usersByToken, and the info and delete routes look up the raw
 * "Authorization" header there, so a "Bearer " prefix would not match. The phone routes are meant
 * to be called as captcha, code, verify, but verify does not look back at the first two and also
 * works alone. Sign-ins from other routes enter the same table through rememberSignedInAccount.
 */
#include "FakeService.h"
#include "RouteRegistry.h"
#include "routes/SignedInAccounts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

// The device sign-in, an account's phone sign-in (captcha, code, verify), the signed-in user's endpoints, and
// the empty completion used to wake the sign-in. Tokens are "fake-token-<n>", valid for a day; users are kept
// until reset.
namespace {
struct UserState
{
    int nextToken = 1;
    int nextCaptcha = 1;
    // One account can stand here several times, once for each token it signed in with.
    QHash<QString, QJsonObject> usersByToken; // token → sign-in record
    QSet<QString> captchaKeys;                // keys handed out and not yet used
};

// Every captcha shows the same answer; a key is good for one code request.
const QString captchaAnswer = QStringLiteral("4729");
// A 115 x 36 PNG that reads "4729".
const char captchaPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAHMAAAAkCAIAAAA1qpL+AAAB7UlEQVR42u2aMW7DMAxFdZLOnTtnzplyks6ZO/cQPU6GTp06FDAM"
    "Ufr8JKUqhglwSUyLzsMXRTIuj++ftBlWEkGSfTr7+PwCVvYfEpaJHXYu5G0nBKdCwM6FiXQS0VlXU/JsL+QhKAdFNxYldYI1n/L1"
    "ev8zGWm7tER0L7drz4Kx/qk2kGQl9CWic5Oduh09ZOWTVdAxu/vbhbexZDHK2+W9Z56qK0J2Wx3IWf6GUWQZYW4+jCoBWcd+KvyG"
    "beKT0NWTcB5ZGQvTr5ytmtXJkpkOJNPeJUC5F7fSNa/Hpoikj4zF4HMgLnzmdpDlKVduG9nKQT3xTJqdSzaYZ31Vl0q5IuuuHE5H"
    "tqdBCdRUrh2eLGO+/VulV2uxKZMAc+PByJIDoepqMwk4KO+lqqp7GVlZdUU02wyBKwEHZTUJNFmDqstJNt5f9upZ8na+48KUfeOC"
    "bZ3BZIP9smwiHIuYellA2ZReTT3Yvhmb9W9NU5K+2sAHFDxVL73G199rltzZ5TFiRrmWrAo0TlnNBtREJphn15LF6cJNecwJ5vht"
    "z0k2Tjk0kRmShpaQBWNZPKjlKUdnXWcjy1NOsn6yuOqKnH4r35EZWHUNMbV6NVFOsk7NqpTzva5Q1we+T7KzKCfZWZST7CzKSTbf"
    "TD6a/QJ8wm8A5Lkx5wAAAABJRU5ErkJggg==";

UserState &state()
{
    static UserState users;
    return users;
}

// Builds the record but does not store it; until the caller puts it into usersByToken the token is
// refused. The refresh token is only reported and is no key of that table.
QJsonObject signInRecord(const QString &id, const QString &registerType, const QString &phone,
                         const QString &nickname, const QString &token)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("email"), QString()},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("avatar"), QString()},
            {QStringLiteral("register_type"), registerType},
            {QStringLiteral("nickname"), nickname},
            {QStringLiteral("token"),
             QJsonObject{{QStringLiteral("token"), token},
                         {QStringLiteral("expire_at"), now + 86400},
                         {QStringLiteral("refresh_token"), token + QStringLiteral("-refresh")},
                         {QStringLiteral("refresh_expire_at"), now + 30 * 86400}}}};
}

// The user the request's "Authorization" names, or none.
const QJsonObject *signedInUser(const FakeRequest &request)
{
    // Presence in the table decides; "expire_at" is not compared with the clock. The pointer leads
    // into the table, so use it before anything is inserted or removed.
    const auto it = state().usersByToken.constFind(QString::fromUtf8(request.header("authorization")));
    return it == state().usersByToken.constEnd() ? nullptr : &it.value();
}

// One answer for a missing, unknown or deleted token, so a client cannot tell these apart.
FakeResponse tokenRefused()
{
    return FakeResponse::envelope(1001, QJsonValue::Null, QStringLiteral("token invalid"));
}
} // namespace

// Outside the unnamed namespace so that other route files can link to it. The same token again
// replaces its record; the other routes use their own token prefixes, so their numbers do not
// clash with "fake-token-".
void rememberSignedInAccount(const QString &token, const QJsonObject &record)
{
    state().usersByToken.insert(token, record);
}

static const RouteRegistrar registrar([](FakeService &service) {
    // Replaces the whole state, so the numbering restarts along with the emptied tables and each
    // test sees the same tokens.
    service.onReset([] { state() = UserState(); });

    service.route(
        QStringLiteral("POST"), QStringLiteral("/v1/user/login/device_id"), [](const FakeRequest &request) {
            const QString deviceId = request.jsonBody().value(QLatin1String("device_id")).toString();
            if (deviceId.isEmpty())
                return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("device_id required"));
            // The token is new each time but the id is not: device "abc" signing in twice gets
            // "device-abc" under fake-token-1 and fake-token-2, and both stay usable.
            const QString token = QStringLiteral("fake-token-%1").arg(state().nextToken++);
            const QJsonObject record =
                signInRecord(QStringLiteral("device-") + deviceId, QStringLiteral("device"), QString(),
                             QStringLiteral("Guest"), token);
            state().usersByToken.insert(token, record);
            return FakeResponse::envelope(0, record);
        });

    // The image captcha of the phone sign-in, with the prefix the service puts before the picture.
    service.route(
        QStringLiteral("GET"), QStringLiteral("/v1/user/phone/image_captcha"), [](const FakeRequest &) {
            const QString key = QStringLiteral("captcha-%1").arg(state().nextCaptcha++);
            // The key stays usable until it is spent or a reset comes; the expiry below is only
            // reported.
            state().captchaKeys.insert(key);
            return FakeResponse::envelope(
                0, QJsonObject{{QStringLiteral("key"), key},
                               {QStringLiteral("image"),
                                QStringLiteral("data:image/png;base64,") + QString::fromLatin1(captchaPng)},
                               {QStringLiteral("expire_at"), QDateTime::currentSecsSinceEpoch() + 300}});
        });

    // The text-message code: a captcha key not handed out (or used before) or a wrong answer is 1601, a
    // number that is not "+" and 6 to 15 digits is 1605.
    service.route(
        QStringLiteral("POST"), QStringLiteral("/v1/user/phone/login/captcha"),
        [](const FakeRequest &request) {
            const QJsonObject body = request.jsonBody();
            const QString key = body.value(QLatin1String("key")).toString();
            // remove() tells whether the key was there and spends it in the same step. It runs
            // first, so a wrong answer or a bad number also costs the key, and the next try needs
            // a new captcha.
            if (!state().captchaKeys.remove(key) ||
                body.value(QLatin1String("captcha")).toString() != captchaAnswer)
                return FakeResponse::envelope(1601, QJsonValue::Null, QStringLiteral("captcha error"));
            // "+123456" passes; "123456" lacks the plus and "+12345" is a digit short.
            static const QRegularExpression number(QStringLiteral("^\\+[0-9]{6,15}$"));
            if (!number.match(body.value(QLatin1String("phone")).toString()).hasMatch())
                return FakeResponse::envelope(1605, QJsonValue::Null, QStringLiteral("invalid phone"));
            // No code is made or stored here, so verify has nothing to compare with.
            return FakeResponse::envelope(0, QJsonValue::Null, QStringLiteral("ok"));
        });

    // An account's sign-in by phone: any code is accepted; a phone number is always the same account.
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/user/phone/login/verify"),
                  [](const FakeRequest &request) {
                      const QJsonObject body = request.jsonBody();
                      const QString phone = body.value(QLatin1String("phone")).toString();
                      // Both only have to be non-empty; the number's form is not checked again.
                      if (phone.isEmpty() || body.value(QLatin1String("code")).toString().isEmpty())
                          return FakeResponse::envelope(1602, QJsonValue::Null,
                                                        QStringLiteral("phone and code required"));
                      // Shares its counter with the device sign-in, so a device and then a phone
                      // sign-in give fake-token-1 and fake-token-2.
                      const QString token = QStringLiteral("fake-token-%1").arg(state().nextToken++);
                      // For "+123456" the id is "account-+123456" and the nickname "User 3456".
                      const QJsonObject record =
                          signInRecord(QStringLiteral("account-") + phone, QStringLiteral("phone"), phone,
                                       QStringLiteral("User ") + phone.right(4), token);
                      state().usersByToken.insert(token, record);
                      return FakeResponse::envelope(0, record);
                  });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/user/info"), [](const FakeRequest &request) {
        const QJsonObject *user = signedInUser(request);
        return user ? FakeResponse::envelope(0, *user) : tokenRefused();
    });

    service.route(QStringLiteral("DELETE"), QStringLiteral("/v1/user/delete"),
                  [](const FakeRequest &request) {
                      if (!signedInUser(request))
                          return tokenRefused();
                      // Removes this token only: other tokens of the same account go on working,
                      // and using this one again is refused with 1001.
                      state().usersByToken.remove(QString::fromUtf8(request.header("authorization")));
                      return FakeResponse::envelope(0);
                  });

    // Answers without looking at the token, so it succeeds for a client that is not signed in.
    service.route(QStringLiteral("GET"), QStringLiteral("/v1/completion/empty"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0, QJsonObject()); });
});
