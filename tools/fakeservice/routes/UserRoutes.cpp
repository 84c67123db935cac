#include "FakeService.h"
#include "RouteRegistry.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>

// The device sign-in, an account's phone sign-in, the signed-in user's endpoints, and the empty completion
// used to wake the sign-in.
// Tokens are "fake-token-<n>", valid for a day; users are kept until reset.
namespace {
struct UserState
{
    int nextToken = 1;
    QHash<QString, QJsonObject> usersByToken; // token → sign-in record
};

UserState &state()
{
    static UserState users;
    return users;
}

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
    const auto it = state().usersByToken.constFind(QString::fromUtf8(request.header("authorization")));
    return it == state().usersByToken.constEnd() ? nullptr : &it.value();
}

FakeResponse tokenRefused()
{
    return FakeResponse::envelope(1001, QJsonValue::Null, QStringLiteral("token invalid"));
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    service.onReset([] { state() = UserState(); });

    service.route(
        QStringLiteral("POST"), QStringLiteral("/v1/user/login/device_id"), [](const FakeRequest &request) {
            const QString deviceId = request.jsonBody().value(QLatin1String("device_id")).toString();
            if (deviceId.isEmpty())
                return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("device_id required"));
            const QString token = QStringLiteral("fake-token-%1").arg(state().nextToken++);
            const QJsonObject record =
                signInRecord(QStringLiteral("device-") + deviceId, QStringLiteral("device"), QString(),
                             QStringLiteral("Guest"), token);
            state().usersByToken.insert(token, record);
            return FakeResponse::envelope(0, record);
        });

    // An account's sign-in by phone: any code is accepted; a phone number is always the same account.
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/user/phone/login/verify"),
                  [](const FakeRequest &request) {
                      const QJsonObject body = request.jsonBody();
                      const QString phone = body.value(QLatin1String("phone")).toString();
                      if (phone.isEmpty() || body.value(QLatin1String("code")).toString().isEmpty())
                          return FakeResponse::envelope(1602, QJsonValue::Null,
                                                        QStringLiteral("phone and code required"));
                      const QString token = QStringLiteral("fake-token-%1").arg(state().nextToken++);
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
                      state().usersByToken.remove(QString::fromUtf8(request.header("authorization")));
                      return FakeResponse::envelope(0);
                  });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/completion/empty"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0, QJsonObject()); });
});
