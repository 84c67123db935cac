/*
 * Exercises the phone sign-in's three steps, fetching an image captcha, requesting a code and
 * logging in, against a fake service process. The helpers fetchCaptcha and run wait for the
 * asynchronous completions and return what they were given, so each test can script a reply, make
 * the call and compare. The steps are linked by data: the key from the captcha reply goes into the
 * code request. init stores a guest in the shared SignInContext before each test run, and the
 * failure tests of the login step compare against that record. The data-driven tests fix which
 * replies count as errors, and with which code and text.
 */
#include "Service/PhoneLoginEndpoints.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"
#include "ServiceTestSupport.h"

#include <QJsonDocument>
#include <QMutex>
#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::SignInContext;
using AINetwork::UserLogin::ResultModel;

namespace {
const QString imagePath = QStringLiteral("/v1/user/phone/image_captcha");
const QString codePath = QStringLiteral("/v1/user/phone/login/captcha");
const QString loginPath = QStringLiteral("/v1/user/phone/login/verify");

// Builds the "data" of a successful login reply. The refresh token is derived from the token, so
// "secret-token-77" also gives "secret-token-77-refresh", and a search of the log for the first
// finds either of them.
QJsonObject recordJson(const QString &token)
{
    return {{"id", "a1"},
            {"email", ""},
            {"phone", "+1555"},
            {"avatar", ""},
            {"register_type", "phone"},
            {"nickname", "N"},
            {"token", QJsonObject{{"token", token},
                                  {"expire_at", 4102444800LL},
                                  {"refresh_token", token + "-refresh"},
                                  {"refresh_expire_at", 4102444800LL}}}};
}

// What the captcha completion delivered. The done flag tells a completion that ran from the
// default state, in which the other three members are empty as well.
struct Captcha
{
    bool done = false;
    std::optional<QString> image;
    std::optional<QString> key;
    std::optional<ServiceError> error;
};

Captcha fetchCaptcha()
{
    Captcha result;
    AINetwork::getPhoneImageCaptcha(nullptr, [&](const std::optional<QString> &image,
                                                 const std::optional<QString> &key,
                                                 const std::optional<ServiceError> &error) {
        // Assigning the whole struct sets done together with the values, so the wait below cannot
        // end on a half-filled result.
        result = {true, image, key, error};
    });
    if (!QTest::qWaitFor([&] { return result.done; }, 5000))
        qWarning("no captcha reply");
    return result;
}

// Runs one phone request and gives its error (none: success); `stored` tells whether a record was handed to
// the shell by the time the completion ran.
std::optional<ServiceError> run(const std::function<void(AINetwork::PhoneCompletion)> &start,
                                bool *stored = nullptr)
{
    bool done = false;
    std::optional<ServiceError> outcome;
    // The caller's function receives this completion and starts the request with it, which lets
    // one wait serve both sendPhoneCode and phoneLogin.
    start([&](const std::optional<ServiceError> &error) {
        outcome = error;
        // Read while the completion runs, so it shows whether the record was stored before the
        // caller was told.
        if (stored)
            *stored = SignInContext::shared().snapshot().userLoginInfo.has_value();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        qWarning("no reply");
    return outcome;
}

// Every line the program logs while alive.
struct LogCapture
{
    // The handler lambda has to convert to a plain function pointer and so cannot capture; the
    // buffer and its lock are static for that reason. The lock is needed because Qt calls the
    // handler on whichever thread logs.
    static inline QMutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
                QMutexLocker lock(&mutex);
                // The category is kept in front of the text, so a search of the log covers both. A
                // plain qWarning("x") is stored as "default x".
                lines.append(QString::fromLatin1(context.category) + QLatin1Char(' ') + text);
            });
    }
    // Puts the earlier handler back, so messages logged after the capture take their usual way
    // again.
    ~LogCapture() { qInstallMessageHandler(previous); }
    QString all() const
    {
        QMutexLocker lock(&mutex);
        return lines.join(QLatin1Char('\n'));
    }
};
} // namespace

// The phone sign-in's three requests against the fake service: their shape, and what each completion gets for
// each kind of reply.
class tst_PhoneLoginEndpoints : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        // Must succeed before useFakeService is called; on failure the macro returns from here and
        // Qt Test skips the test functions.
        QVERIFY(m_fake.start());
        useFakeService(m_fake);
    }
    void init()
    {
        m_fake.reset();
        resetClient(true);
        actLikeTheShell();
        // A guest's token the adapter would add to any request it does not leave alone.
        ResultModel guest;
        guest.id = "d1";
        guest.registerType = "device";
        guest.token = ResultModel::Token{"guest-token", 4102444800LL, "r", 4102444800LL};
        // Qt Test calls init before each data row too, so a row that changed the stored record
        // would not affect the next one.
        SignInContext::shared().setUserLoginInfo(guest);
    }

    void requestsHaveTheirShape()
    {
        // Has to come first, because the code request below sends the key from this reply.
        const Captcha captcha = fetchCaptcha();
        QVERIFY(!captcha.error);
        QVERIFY(captcha.image->startsWith("data:image/png;base64,"));
        QVERIFY(!run(
            [&](auto done) { AINetwork::sendPhoneCode("+1555123", "4729", *captcha.key, nullptr, done); }));
        QVERIFY(!run([](auto done) { AINetwork::phoneLogin("+1555123", "123456", nullptr, done); }));

        // The captcha request carries nothing of its own: a GET with neither query nor body.
        const QJsonObject image = m_fake.requestsTo(imagePath).value(0);
        QCOMPARE(image.value("method").toString(), "GET");
        QVERIFY(image.value("query").toObject().isEmpty());
        QVERIFY(image.value("body").toString().isEmpty());

        const QJsonObject code =
            QJsonDocument::fromJson(m_fake.requestsTo(codePath).value(0).value("body").toString().toUtf8())
                .object();
        // The key must be the one the captcha reply delivered, passed on unchanged.
        QCOMPARE(code, (QJsonObject{{"key", *captcha.key}, {"captcha", "4729"}, {"phone", "+1555123"}}));
        const QJsonObject login =
            QJsonDocument::fromJson(m_fake.requestsTo(loginPath).value(0).value("body").toString().toUtf8())
                .object();
        // An exact comparison, so an added field fails too. The "from" value is "ios" here, while
        // the one-tap sign-in sends "mac".
        QCOMPARE(login, (QJsonObject{{"app_name", AINetwork::appName()},
                                     {"app_version", "2.3.4"},
                                     {"from", "ios"},
                                     {"phone", "+1555123"},
                                     {"device_id", "device-under-test"},
                                     {"code", "123456"}}));
        // All three requests must carry the exclusion header and no token, although init stored a
        // guest token. The path is printed on failure to tell which request broke the rule.
        for (const QString &path : {imagePath, codePath, loginPath}) {
            const QJsonObject headers = m_fake.requestsTo(path).value(0).value("headers").toObject();
            QCOMPARE(headers.value("tokenadaptercheckexcludeheader").toString(), "1");
            QVERIFY2(!headers.contains("authorization"), qPrintable(path));
        }
    }

    void captchaReplies_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("domain"); // empty: any description
        const QJsonObject full{{"key", "k"}, {"image", "aGk="}};
        // Decoding comes before the reply's code is looked at: with null data the error has code
        // 0, not 1603. The row "failure code with data" differs only in its data and does report
        // 1603.
        QTest::newRow("failure code without data does not decode")
            << QJsonObject{{"code", 1603}, {"data", QJsonValue::Null}, {"msg", "x"}} << 0 << QString();
        QTest::newRow("success without data does not decode")
            << QJsonObject{{"code", 0}, {"msg", "x"}} << 0 << QString();
        // The description is a fixed text; the reply's own "msg", here "x", is not used.
        QTest::newRow("failure code with data")
            << QJsonObject{{"code", 1603}, {"data", full}, {"msg", "x"}} << 1603 << "get image code error";
        // Key and image are complete, so the text in "expire_at" alone makes this reply an error.
        QTest::newRow("expiry as text")
            << QJsonObject{{"code", 0},
                           {"data", QJsonObject{{"key", "k"}, {"image", "aGk="}, {"expire_at", "soon"}}},
                           {"msg", ""}}
            << 0 << QString();
        QTest::newRow("refused status") << QJsonObject{{"status", 500}, {"body", ""}} << 0 << QString();
    }
    void captchaReplies()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, code);
        QFETCH(QString, domain);
        scenario.insert("path", imagePath);
        m_fake.addScenario(scenario);
        const Captcha captcha = fetchCaptcha();
        QVERIFY(captcha.done);
        // A failed fetch must deliver neither value, even in the rows whose reply contained both.
        QVERIFY(!captcha.image && !captcha.key);
        QVERIFY(captcha.error);
        QCOMPARE(captcha.error->code, code);
        if (!domain.isEmpty())
            QCOMPARE(captcha.error->domain, domain);
    }

    void codeReplies_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("code"); // -1: success
        QTest::addColumn<QString>("domain");
        // The first four rows succeed whether "data" is an object, null, text or absent, so the
        // code request must not depend on its type.
        QTest::newRow("data object") << QJsonObject{{"code", 0},
                                                    {"data", QJsonObject{{"a", 1}}},
                                                    {"msg", "ok"}}
                                     << -1 << QString();
        QTest::newRow("data null") << QJsonObject{{"code", 0}, {"data", QJsonValue::Null}, {"msg", "ok"}}
                                   << -1 << QString();
        QTest::newRow("data text") << QJsonObject{{"json",
                                                   QJsonObject{{"code", 0}, {"data", "t"}, {"msg", "ok"}}}}
                                   << -1 << QString();
        QTest::newRow("data absent") << QJsonObject{{"json", QJsonObject{{"code", 0}, {"msg", "ok"}}}} << -1
                                     << QString();
        // Differs from "data null" by the absent "msg" alone, and that turns success into an error
        // with code 0.
        QTest::newRow("no msg") << QJsonObject{{"json", QJsonObject{{"code", 0}, {"data", QJsonValue::Null}}}}
                                << 0 << QString();
        // The reply's "slow down" is replaced by a fixed description, while its code is kept.
        QTest::newRow("too frequent")
            << QJsonObject{{"code", 1603}, {"msg", "slow down"}} << 1603 << "get code error";
    }
    void codeReplies()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, code);
        QFETCH(QString, domain);
        scenario.insert("path", codePath);
        m_fake.addScenario(scenario);
        const std::optional<ServiceError> error =
            run([](auto done) { AINetwork::sendPhoneCode("+1555123", "a", "k", nullptr, done); });
        // Success is written as -1 because 0 is a possible error code: the "no msg" row expects an
        // error with code 0, and 0 >= 0 demands one.
        QCOMPARE(error.has_value(), code >= 0);
        if (error) {
            QCOMPARE(error->code, code);
            if (!domain.isEmpty())
                QCOMPARE(error->domain, domain);
        }
    }

    void signInWithoutRecordStoresNothing()
    {
        // Code 0 with null data is a failure for the login, unlike for the code request, where the
        // same reply succeeds.
        m_fake.addScenario({{"path", loginPath}, {"code", 0}, {"data", QJsonValue::Null}, {"msg", "x"}});
        const ResultModel before = *SignInContext::shared().snapshot().userLoginInfo;
        const std::optional<ServiceError> error =
            run([](auto done) { AINetwork::phoneLogin("+1555123", "123456", nullptr, done); });
        QVERIFY(error);
        // The description is the reply's "msg" even though its code is 0.
        QCOMPARE(error->domain, "x");
        QCOMPARE(error->code, 0);
        QCOMPARE(*SignInContext::shared().snapshot().userLoginInfo, before);
    }

    void wrongCodeKeepsTheStoredRecord()
    {
        m_fake.addScenario({{"path", loginPath}, {"code", 1602}, {"msg", "wrong code"}});
        const ResultModel before = *SignInContext::shared().snapshot().userLoginInfo;
        const std::optional<ServiceError> error =
            run([](auto done) { AINetwork::phoneLogin("+1555123", "000000", nullptr, done); });
        QVERIFY(error);
        QCOMPARE(error->code, 1602);
        // The login passes the service's text through, where the captcha and code requests put a
        // fixed one in its place.
        QCOMPARE(error->domain, "wrong code");
        QCOMPARE(*SignInContext::shared().snapshot().userLoginInfo, before);
    }

    void successIsStoredFirstAndNoTokenIsLogged()
    {
        // Removes the guest from init, which would otherwise make stored true without any new
        // record.
        SignInContext::shared().setUserLoginInfo(std::nullopt);
        m_fake.addScenario(
            {{"path", loginPath}, {"code", 0}, {"data", recordJson("secret-token-77")}, {"msg", ""}});
        LogCapture log;
        bool stored = false;
        QVERIFY(!run([](auto done) { AINetwork::phoneLogin("+1555123", "123456", nullptr, done); }, &stored));
        QVERIFY(stored);
        QCOMPARE(SignInContext::shared().snapshot().userLoginInfo->token->token, "secret-token-77");
        const QString lines = log.all();
        // The request's path must appear in the log; this proves the capture was active, so the
        // absence check below means something.
        QVERIFY2(lines.contains(loginPath), qPrintable(lines));
        QVERIFY(!lines.contains("secret-token-77"));
    }
};

QTEST_GUILESS_MAIN(tst_PhoneLoginEndpoints)
#include "tst_PhoneLoginEndpoints.moc"
