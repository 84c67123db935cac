/*
 * Follows one token through a guest session: the device sign-in brings it, the shared request
 * headers carry it, and the secret store keeps it instead of the settings file. Then the record
 * loses its token and the user signs out, each step building on the state the last one left.
 * Changes may arrive late, so many checks poll.
 */
#include "App/Base/MemorySecretStore.h"
#include "App/Base/UserDefaultHelper.h"
#include "App/Context/AppContext.h"
#include "App/Context/NetworkServiceClient.h"
#include "App/Network/PublicConfigure.h"
#include "FakeServiceProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The context started against the fake service with the real request pipeline and token adapter.
class tst_ShellWithService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startMakesExactlyOneDeviceSignIn()
    {
        FakeServiceProcess service;
        QVERIFY(service.start());
        qputenv("ORBEL_SERVICE_URL", service.baseUrl().toString().toUtf8());

        QTemporaryDir dir;
        UserDefaultHelper defaults(dir.filePath(QStringLiteral("local.conf")),
                                   dir.filePath(QStringLiteral("group.conf")));
        MemorySecretStore secrets;
        AppContext context(defaults);
        context.setSecretStore(&secrets);
        NetworkServiceClient client(context);
        context.setServiceClient(&client);
        context.start();

        QTRY_COMPARE_WITH_TIMEOUT(context.loginState.value(), AppLoginState::deviceLogin, 10000);
        const std::optional<QString> token = context.userLoginInfo()->token();
        QVERIFY(token && !token->isEmpty());
        // Missing headers and headers without this entry both read as nullopt.
        const auto authorization = [] {
            const auto headers = Network::PublicConfigure::shared().headers();
            return headers ? headers->value(QStringLiteral("Authorization")) : std::nullopt;
        };
        QTRY_COMPARE(authorization(), token);
        // Gives a surplus sign-in time to show up; without the wait the count of 1 could be read
        // too early.
        QTest::qWait(300);
        QCOMPARE(service.requestsTo(QStringLiteral("/v1/user/login/device_id")).size(), 1);
        QCOMPARE(context.appstate.value(), AppState::unbing);

        // Writes pending settings to disk first, or the search for the token could pass on an
        // outdated file.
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
        // The count is a total: 2 means one sign-in at the start and one after the sign-out.
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(QStringLiteral("/v1/user/login/device_id")).size(), 2,
                                  10000);
        QTRY_COMPARE(states.last(), AppLoginState::deviceLogin);
        // The last state is the same as before the sign-out, so only the recorded list shows that
        // the signed-out state was passed through.
        QVERIFY(states.contains(AppLoginState::unLogin));
        QTRY_VERIFY(authorization() && *authorization() != *token);
        // The client is declared after the context and so destroyed first; detaching it keeps the
        // context from holding a dangling pointer.
        context.setServiceClient(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_ShellWithService)
#include "tst_ShellWithService.moc"
