/*
 * Plays both the browser and the user of a loopback sign-in against a fake provider process. The
 * client hands its authorization address to a callback that only records it; the test then fetches
 * that address, takes the provider's redirect and delivers it to the client's local listener. From
 * there the client exchanges the code and reports a result or an error through its callback. The
 * tests compare that outcome with the port state, the requests the provider saw and the captured
 * log. The provider process is shared, so it is reset before each test.
 */
#include "App/Login/LoopbackGoogleAuthClient.h"
#include "FakeServiceProcess.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

namespace {
// Every line logged while alive.
struct LogCapture
{
    // Static because the handler below is passed as a plain function pointer and cannot capture
    // the object. The lock is needed since messages may come from several threads.
    static inline QMutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        // Cleared before the handler is installed, so lines of an earlier capture do not show up
        // in this one.
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker lock(&mutex);
            lines.append(text);
        });
    }
    // Puts back the handler found at construction; until then messages are collected here and not
    // passed on to it.
    ~LogCapture() { qInstallMessageHandler(previous); }
    QString all() const
    {
        QMutexLocker lock(&mutex);
        return lines.join(QLatin1Char('\n'));
    }
};

// The flag is separate from the two optionals so that a callback that has not run can be told from
// one that has.
struct Outcome
{
    bool done = false;
    std::optional<GoogleAuthResult> result;
    std::optional<ServiceError> error;
};

// GETs `url` and gives the reply's status and "Location" (redirects are not followed).
std::pair<int, QUrl> get(const QUrl &url)
{
    QNetworkAccessManager access;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = access.get(request);
    // Waiting turns the event loop, which also lets a listener living in this same thread accept
    // and answer the request. On a timeout the status is 0.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        return {0, QUrl()};
    reply->deleteLater();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QUrl::fromEncoded(reply->rawHeader("Location"))};
}

// Old values of the key are removed first, so it appears once: state=abc becomes state=forged, not
// both. The address is a copy, and the caller's stays as it was.
QUrl withQueryItem(QUrl url, const QString &key, const QString &value)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(key);
    query.addQueryItem(key, value);
    url.setQuery(query);
    return url;
}
} // namespace

// The Google sign-in's browser flow with the fake service as the provider; the test plays the browser: it
// follows the authorization address the flow opens and brings the provider's redirect to the loopback listener.
class tst_LoopbackGoogleAuthClient : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    QList<QUrl> m_opened;

    // The opener returns true as if a browser had started, and keeps the address for the test to
    // visit. An empty client id yields an unconfigured client.
    std::unique_ptr<LoopbackGoogleAuthClient> client(const QString &clientId = QStringLiteral("client-1"))
    {
        return std::make_unique<LoopbackGoogleAuthClient>(
            LoopbackGoogleAuthClient::Config{clientId, QStringLiteral("client-secret"),
                                             m_fake.url(QStringLiteral("/oauth/authorize")),
                                             m_fake.url(QStringLiteral("/oauth/token"))},
            [this](const QUrl &url) {
                m_opened.append(url);
                return true;
            });
    }

    // Starts a sign-in and waits for the browser to be opened on the provider's page.
    bool start(LoopbackGoogleAuthClient &google, Outcome &outcome)
    {
        // Without this, an address left from an earlier sign-in would end the wait below at once.
        m_opened.clear();
        // The callback holds a reference, so the outcome has to live until the sign-in has ended.
        google.signIn([&outcome](const std::optional<GoogleAuthResult> &result,
                                 const std::optional<ServiceError> &error) {
            outcome = {true, result, error};
        });
        return QTest::qWaitFor([this] { return !m_opened.isEmpty(); }, 5000);
    }

    // The provider's answer to the authorization page: the redirect to our listener with a code and the state.
    QUrl providerRedirect()
    {
        const auto [status, location] = get(m_opened.value(0));
        // Only warns, because QVERIFY returns without a value and so cannot be used in a function
        // that returns one.
        if (status != 302)
            qWarning("the provider refused the authorization: %d", status);
        return location;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }
    void init()
    {
        m_fake.reset();
        m_opened.clear();
    }

    void signsInWithACodeChallengeOverLoopback()
    {
        auto google = client();
        QVERIFY(google->isConfigured());
        Outcome outcome;
        QSignalSpy returned(google.get(), &LoopbackGoogleAuthClient::browserReturned);
        // Installed before the sign-in starts, so the secret check at the end covers the whole
        // flow.
        LogCapture log;
        QVERIFY(start(*google, outcome));
        const QUrlQuery asked(m_opened.value(0));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), "S256");
        // A SHA-256 digest has 32 bytes, which is 43 characters in unpadded base64url.
        QVERIFY(asked.queryItemValue("code_challenge").size() >= 43);
        QVERIFY(!asked.queryItemValue("state").isEmpty());

        const QUrl redirect = providerRedirect();
        QCOMPARE(redirect.host(), "127.0.0.1");
        QCOMPARE(redirect.port(), int(google->listeningPort()));
        get(redirect);
        QTRY_VERIFY(outcome.done);
        QVERIFY2(!outcome.error, qPrintable(outcome.error ? outcome.error->domain : QString()));
        // The fake answers a token only when the verifier hashes to the challenge.
        QVERIFY(outcome.result->idToken.startsWith("provider-id-token-"));
        QVERIFY(outcome.result->accessToken.startsWith("provider-access-"));
        QCOMPARE(returned.size(), 1);

        // One redirect, then nobody listens on that port.
        QTRY_COMPARE(google->listeningPort(), quint16(0));
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
        QVERIFY(!probe.waitForConnected(2000));
        const QString lines = log.all();
        // None of the tokens, the one-time code or the client secret may appear in the log, even
        // on success.
        for (const QString &secret : {outcome.result->idToken, outcome.result->accessToken,
                                      QUrlQuery(redirect).queryItemValue("code"), QStringLiteral("client-secret")})
            QVERIFY2(!lines.contains(secret), qPrintable(lines));
    }

    void aRedirectWithAnotherStateIsIgnored()
    {
        auto google = client();
        Outcome outcome;
        QVERIFY(start(*google, outcome));
        const QUrl redirect = providerRedirect();
        get(withQueryItem(redirect, "state", "forged"));
        // The forged request has finished by now, so an outcome caused by it would already show.
        // The open port means the flow is still waiting for the real one.
        QVERIFY(!outcome.done);
        QVERIFY(google->listeningPort() != 0);
        // The genuine redirect still signs in, and its code was the only one exchanged.
        get(redirect);
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.error);
        QCOMPARE(m_fake.requestsTo("/oauth/token").size(), 1);
    }

    void endingsAsACancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("declined") << "declined";
        QTest::newRow("pressed again") << "again";
        QTest::newRow("no redirect in time") << "timeout";
    }
    void endingsAsACancel()
    {
        QFETCH(QString, how);
        auto google = client();
        Outcome outcome;
        QVERIFY(start(*google, outcome));
        // Noted now because the client stops reporting the port once it no longer listens.
        const quint16 port = google->listeningPort();
        LogCapture log;
        if (how == "declined") {
            QUrl redirect = providerRedirect();
            // The code is replaced by an error while the genuine state is kept; with another state
            // the redirect would be ignored and the sign-in would go on waiting.
            redirect.setQuery(QUrlQuery{{"error", "access_denied"},
                                        {"state", QUrlQuery(redirect).queryItemValue("state")}});
            get(redirect);
        } else if (how == "again") {
            Outcome second;
            // Starting again on the same client ends the first sign-in, whose outcome is the one
            // checked below.
            QVERIFY(start(*google, second));
        } else {
            google->setRedirectTimeoutMs(1);
            google->signIn([&outcome](const std::optional<GoogleAuthResult> &result,
                                      const std::optional<ServiceError> &error) { outcome = {true, result, error}; });
        }
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.result);
        // A cancel arrives as an error with its own code, so callers must look at the code before
        // showing a failure.
        QCOMPARE(outcome.error->code, GoogleAuthClient::cancelCode);
        // No ending here reaches the code exchange.
        QVERIFY(m_fake.requestsTo("/oauth/token").isEmpty());
        if (how == "declined")
            QVERIFY2(log.all().contains("declined"), qPrintable(log.all()));
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QTRY_VERIFY(!probe.waitForConnected(500));
    }

    void unconfiguredReportsAnError()
    {
        auto google = client(QString());
        QVERIFY(!google->isConfigured());
        Outcome outcome;
        google->signIn([&outcome](const std::optional<GoogleAuthResult> &result,
                                  const std::optional<ServiceError> &error) { outcome = {true, result, error}; });
        // Checked without waiting: an unconfigured client calls back before signIn returns.
        QVERIFY(outcome.done);
        // The code differs from a cancel, so a setup problem is not mistaken for the user backing
        // out.
        QVERIFY(outcome.error && outcome.error->code != GoogleAuthClient::cancelCode);
        QVERIFY(m_opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LoopbackGoogleAuthClient)
#include "tst_LoopbackGoogleAuthClient.moc"
