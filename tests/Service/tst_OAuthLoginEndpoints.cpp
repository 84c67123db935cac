/*
 * Checks the one-tap sign-in by sending it to a fake service process, then looking at the recorded
 * request and at the sign-in state left behind. The process is started once; before each test run
 * it is reset and a guest record is put into the shared SignInContext. The helper oneTap turns the
 * asynchronous completion into a return value, so a test can script a reply, sign in and compare
 * in a straight line. The failure tests rely on the stored guest as their "before" value, while
 * the success test removes it first.
 */
#include "Service/OAuthLoginEndpoints.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "ServiceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTest>

using namespace ServiceTestSupport;
using AINetwork::SignInContext;
using AINetwork::UserLogin::ResultModel;

namespace {
// Used both to look up recorded requests and to aim scripted replies, so it has to match the path
// the client requests.
const QString oneTapPath = QStringLiteral("/v1/user/oauth/oauth_one_tap");

// Runs the one-tap sign-in and gives its error (none: success); `stored` tells whether a record had been
// handed to the shell by the time the completion ran.
std::optional<ServiceError> oneTap(const QString &idToken, bool *stored = nullptr)
{
    bool done = false;
    std::optional<ServiceError> outcome;
    AINetwork::oauthOneTap(idToken, QStringLiteral("google"), nullptr, [&](const std::optional<ServiceError> &error) {
        outcome = error;
        // Sampled inside the completion, not after the wait, so a record stored only later reads
        // as false.
        if (stored)
            *stored = SignInContext::shared().snapshot().userLoginInfo.has_value();
        done = true;
    });
    // qWaitFor processes events while it polls, so the reply can be delivered without leaving this
    // function. It returns as soon as done is set, or gives up after 5000 ms.
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        qWarning("no reply");
    return outcome;
}

// Every line logged while alive.
struct LogCapture
{
    // Static because a Qt message handler is a plain function pointer: its lambda can capture
    // nothing and reaches the buffer only through static members. Two captures alive at once would
    // therefore share one list.
    static inline QMutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker lock(&mutex);
            // The text is not passed on to the previous handler, so a test that wants to show it
            // has to print it itself.
            lines.append(text);
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    QString all() const
    {
        QMutexLocker lock(&mutex);
        return lines.join(QLatin1Char('\n'));
    }
};
} // namespace

// The one-tap sign-in against the fake service: the request's shape, and what is stored and reported for
// each kind of reply.
class tst_OAuthLoginEndpoints : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        // The fake has to run before the client is pointed at it. If this check fails, Qt Test
        // skips the test functions.
        QVERIFY(m_fake.start());
        useFakeService(m_fake);
    }
    void init()
    {
        m_fake.reset();
        resetClient(true);
        actLikeTheShell();
        // A signed-in guest: its token is in the common header, and the adapter would add it too.
        ResultModel guest;
        guest.id = "d1";
        guest.registerType = "device";
        guest.token = ResultModel::Token{"guest-token", 4102444800LL, "r", 4102444800LL};
        SignInContext::shared().setUserLoginInfo(guest);
        AINetwork::PublicConfigure::shared().setHeader(QStringLiteral("Authorization"), "guest-token");
    }

    void requestHasExactlyItsBodyAndNoToken()
    {
        QVERIFY(!oneTap("id-token-1"));
        // If nothing was recorded, value(0) gives an empty object, so the comparisons fail instead
        // of indexing out of range.
        const QJsonObject sent = m_fake.requestsTo(oneTapPath).value(0);
        const QJsonObject body = QJsonDocument::fromJson(sent.value("body").toString().toUtf8()).object();
        // Comparing whole objects also catches an extra field, not just a missing or different
        // one.
        QCOMPARE(body, (QJsonObject{{"app_name", AINetwork::appName()},
                                    {"app_version", "2.3.4"},
                                    {"from", "mac"},
                                    {"id_token", "id-token-1"},
                                    {"device_id", "device-under-test"},
                                    {"platform", "google"}}));
        const QJsonObject headers = sent.value("headers").toObject();
        QCOMPARE(headers.value("tokenadaptercheckexcludeheader").toString(), "1");
        // init put a token in the common header and in the stored record, so its absence here
        // shows that this request was kept free of it.
        QVERIFY(!headers.contains("authorization"));
    }

    void failuresStoreNothing_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("domain"); // empty: any description
        // An error code of 0 is still an error: this reply has code 0 but no record, so the
        // sign-in must fail with the reply's "msg" as its description.
        QTest::newRow("success without a record")
            << QJsonObject{{"code", 0}, {"data", QJsonValue::Null}, {"msg", "no record"}} << 0 << "no record";
        QTest::newRow("deleted account") << QJsonObject{{"code", 1008}, {"msg", "deleted"}} << 1008 << "deleted";
        QTest::newRow("refused status") << QJsonObject{{"status", 502}, {"body", ""}} << 0 << QString();
        QTest::newRow("not an envelope") << QJsonObject{{"json", QJsonArray{1}}} << 0 << QString();
    }
    void failuresStoreNothing()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, code);
        QFETCH(QString, domain);
        scenario.insert("path", oneTapPath);
        m_fake.addScenario(scenario);
        // The dereference relies on the guest stored by init.
        const ResultModel before = *SignInContext::shared().snapshot().userLoginInfo;
        const std::optional<ServiceError> error = oneTap("id-token-2");
        QVERIFY(error);
        QCOMPARE(error->code, code);
        if (!domain.isEmpty())
            QCOMPARE(error->domain, domain);
        QCOMPARE(*SignInContext::shared().snapshot().userLoginInfo, before);
    }

    void successIsStoredFirstAndNothingSecretIsLogged()
    {
        // Without this the guest would make stored true even if no new record had been handed
        // over.
        SignInContext::shared().setUserLoginInfo(std::nullopt);
        LogCapture log;
        bool stored = false;
        QVERIFY(!oneTap("secret-id-token-9", &stored));
        QVERIFY(stored);
        const ResultModel record = *SignInContext::shared().snapshot().userLoginInfo;
        QCOMPARE(record.registerType, "oauth2");
        // The last check needs a non-empty token, since every string contains the empty one.
        QVERIFY(record.token && !record.token->token.isEmpty());
        const QString lines = log.all();
        // Shows that the capture really received the sign-in's own lines; an empty log would
        // satisfy the two absence checks below.
        QVERIFY2(lines.contains("one-tap"), qPrintable(lines));
        QVERIFY(!lines.contains("secret-id-token-9"));
        QVERIFY(!lines.contains(record.token->token));
    }
};

QTEST_GUILESS_MAIN(tst_OAuthLoginEndpoints)
#include "tst_OAuthLoginEndpoints.moc"
