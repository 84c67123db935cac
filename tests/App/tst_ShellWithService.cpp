/*
 * Runs a whole app context against the fake service and follows the shared Authorization header
 * through start, the loss of the token and a sign-out. The single test goes in order, each stage
 * building on the state the one before left: one device sign-in, the place where the token is
 * kept, a record without a token, and a second sign-in.
 */
#include "Service/PublicConfigure.h"
#include "ShellOnService.h"

#include <QFile>
#include <QTest>

// The context started against the fake service with the real request pipeline and token adapter.
class tst_ShellWithService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startMakesExactlyOneDeviceSignIn()
    {
        ShellOnService shell;
        QVERIFY(shell.started);
        FakeServiceProcess &service = shell.service;
        QTemporaryDir &dir = shell.dir;
        UserDefaultHelper &defaults = shell.defaults;
        MemorySecretStore &secrets = shell.secrets;
        AppContext &context = shell.context;
        context.start();

        QTRY_COMPARE_WITH_TIMEOUT(context.loginState.value(), AppLoginState::deviceLogin, 10000);
        const std::optional<QString> token = context.userLoginInfo()->token();
        QVERIFY(token && !token->isEmpty());
        const auto authorization = [] {
            const auto headers = AINetwork::PublicConfigure::shared().headers();
            return headers ? headers->value(QStringLiteral("Authorization")) : std::nullopt;
        };
        QTRY_COMPARE(authorization(), token);
        // The count would be 1 too early to mean anything; the 300 ms give a surplus sign-in time
        // to reach the service.
        QTest::qWait(300);
        QCOMPARE(service.requestsTo(QStringLiteral("/v1/user/login/device_id")).size(), 1);
        QCOMPARE(context.appstate.value(), AppState::unbing);

        // Written out first, so that the file read below holds what the settings hold in memory;
        // otherwise a missing token would prove nothing.
        defaults.groupStorage()->synchronize();
        QFile group(dir.filePath(QStringLiteral("group.conf")));
        QVERIFY(group.open(QIODevice::ReadOnly));
        QVERIFY(!group.readAll().contains(token->toUtf8()));
        QVERIFY(secrets.value(QStringLiteral("userLoginInfo"))->contains(token->toUtf8()));

        // A record without a token takes the shared header away.
        QJsonObject json = context.userLoginInfo()->toJson();
        json.remove(QStringLiteral("token"));
        context.saveUserLoginInfo(SignInRecord::fromJson(json));
        QTRY_COMPARE(authorization(), std::nullopt);

        // After a sign-out the device signs in again as a guest, with a new token.
        QList<AppLoginState> states;
        context.loginState.subscribe(&context, [&](AppLoginState s) { states.append(s); });
        context.signOut();
        // The requests are counted over the whole test, so 2 means one more sign-in after the one
        // made at the start.
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(QStringLiteral("/v1/user/login/device_id")).size(), 2,
                                  10000);
        QTRY_COMPARE(states.last(), AppLoginState::deviceLogin);
        QVERIFY(states.contains(AppLoginState::unLogin));
        QTRY_VERIFY(authorization() && *authorization() != *token);
    }
};

QTEST_GUILESS_MAIN(tst_ShellWithService)
#include "tst_ShellWithService.moc"
