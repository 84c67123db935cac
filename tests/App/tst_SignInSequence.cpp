#include "App/Links/StoreUserLink.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"
#include "Service/PhoneLoginEndpoints.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"
#include "Service/UserEndpoints.h"
#include "Service/UserLogin.h"
#include "ShellOnService.h"

#include <QTest>

namespace {
using SignInReply = AINetwork::ResultNoDataModal<AINetwork::UserLogin::ResultModel>;

// A sign-in request of the fake service, answered with a sign-in record.
std::optional<SignInRecord> signIn(const std::shared_ptr<AINetwork::ServiceRequest> &request)
{
    std::optional<SignInRecord> record;
    bool answered = false;
    request->responseDecodable<SignInReply>(nullptr, [&](const RequestResult<SignInReply> &reply) {
        answered = true;
        if (reply.ok() && reply.value().data)
            record = SignInRecord::fromJson(reply.value().data->toJson());
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        qWarning("no answer to the sign-in");
    return record;
}

std::optional<SignInRecord> phoneSignIn(const QString &phone)
{
    QJsonObject body = AINetwork::commonParameters();
    body.insert(QStringLiteral("from"), QStringLiteral("ios"));
    body.insert(QStringLiteral("phone"), phone);
    body.insert(QStringLiteral("code"), QStringLiteral("123456"));
    return signIn(AINetwork::request(
        AINetwork::serviceURL(QStringLiteral("/v1/user/phone/login/verify")), QByteArrayLiteral("POST"), body,
        HTTPHeaders{{TokenAdapter::excludeHeaderName(), TokenAdapter::excludeHeaderValue()}}));
}
} // namespace

// The sign-in sequence of a new user, over HTTP with the fake service, on a real store: the guest's chats
// become the account's, a guest after the sign-out starts afresh, and the account's chats come back.
class tst_SignInSequence : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guestChatsBelongToTheAccount()
    {
        ShellOnService shell;
        QVERIFY(shell.started);
        AppContext &context = shell.context;
        StoreEnvironment::shared().deviceId = [&context] { return context.deviceId(); };
        PersistenceController store(shell.dir.filePath(QStringLiteral("store.sqlite")),
                                    KestruneModel::model());
        QString error;
        QVERIFY2(store.load(&error), qPrintable(error));
        StoreUserLink link(store);
        context.setUserStore(&link);
        ManagedObjectContext *view = store.viewContext();
        auto current = [&store] {
            return store.currentUser() ? store.currentUser()->objectID() : ObjectId();
        };

        // First run: the default user is made while the device signs in.
        store.start();
        context.start();
        QTRY_COMPARE_WITH_TIMEOUT(context.loginState.value(), AppLoginState::deviceLogin, 10000);
        QTRY_VERIFY(store.currentUser() && store.currentUser()->registerType() == QLatin1String("device"));
        const ObjectId guest = current();

        // A chat as a guest.
        AIDataChatSession *session =
            AIDataContact::createSession(view, store.currentUser()->chatPeople().first());
        auto *message = view->insert<AIDataChatMessage>();
        message->setMessage(QStringLiteral("a guest's question"));
        message->setSession(session);
        QVERIFY(view->saveData());
        const ObjectId chat = session->objectID();

        // The account's first sign-in takes the guest's user over, chats and all.
        const std::optional<SignInRecord> account = phoneSignIn(QStringLiteral("5550100"));
        QVERIFY(account);
        context.saveUserLoginInfo(*account);
        QTRY_COMPARE(context.loginState.value(), AppLoginState::accountLogin);
        QTRY_COMPARE(store.currentUser()->id(), QStringLiteral("account-5550100"));
        QCOMPARE(current(), guest);
        QCOMPARE(view->object<AIDataChatSession>(chat)->chatRecipient()->user(), store.currentUser());

        // The sign-out stops the account's requests, not those sent without a sign-in: a refused token opens
        // the sign-in window before the sign-out runs, and its picture was lost ("please try again").
        shell.service.addScenario({{"path", "/v1/user/phone/image_captcha"},
                                   {"delay_ms", 500},
                                   {"code", 0},
                                   {"data", QJsonObject{{"key", "k1"}, {"image", "data:image/png;base64,AA=="}}}});
        shell.service.addScenario({{"path", "/v1/slow"}, {"code", 0}, {"delay_ms", 3000}});
        std::optional<bool> pictureCame;
        QObject receiver;
        AINetwork::getPhoneImageCaptcha(
            &receiver, [&](const std::optional<QString> &image, const std::optional<QString> &,
                           const std::optional<ServiceError> &failure) { pictureCame = image && !failure; });
        std::optional<RequestResult<AINetwork::RawReply>> accountRequest;
        AINetwork::request(AINetwork::serviceURL(QStringLiteral("v1/slow")), QByteArrayLiteral("GET"))
            ->response(nullptr,
                       [&](const RequestResult<AINetwork::RawReply> &result) { accountRequest = result; });
        QTRY_COMPARE(shell.service.requestsTo(QStringLiteral("/v1/slow")).size(), 1);

        // Signed out, the device is tied to an account and makes no guest sign-in by itself; a guest
        // sign-in (the one a device not yet tied to an account makes) starts with a new default user.
        context.signOut();
        QTRY_COMPARE(context.loginState.value(), AppLoginState::unLogin);
        QTRY_VERIFY(accountRequest);
        QCOMPARE(accountRequest->error().kind, RequestError::Kind::cancelled);
        QTRY_VERIFY_WITH_TIMEOUT(pictureCame, 5000);
        QVERIFY(*pictureCame);
        const std::optional<SignInRecord> device = signIn(AINetwork::deviceLogin());
        QVERIFY(device && device->isDeviceSignIn());
        context.saveUserLoginInfo(*device);
        QTRY_COMPARE(context.loginState.value(), AppLoginState::deviceLogin);
        QTRY_VERIFY(current() != guest);
        QVERIFY(view->object<AIDataChatSession>(chat)->chatRecipient()->user() != store.currentUser());

        // The account's next sign-in brings its user and chats back.
        const std::optional<SignInRecord> again = phoneSignIn(QStringLiteral("5550100"));
        QVERIFY(again);
        context.saveUserLoginInfo(*again);
        QTRY_COMPARE(current(), guest);
        QCOMPARE(view->object<AIDataChatSession>(chat)->chatRecipient()->user(), store.currentUser());
        QCOMPARE(view->fetch<AIUser>().size(), 2);
        context.setUserStore(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_SignInSequence)
#include "tst_SignInSequence.moc"
