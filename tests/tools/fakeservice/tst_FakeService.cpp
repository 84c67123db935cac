/*
 * Talks to the fake service over real HTTP and checks both its built-in answers and the ones a
 * test scripts. The service is started once for the whole run and reset before every test function
 * and data row, so scenarios, logged requests and accounts never carry over. Tests queue a
 * scenario if they need one, fetch a path through get() or post(), then compare status, envelope
 * and body. The two sign-in tests work on a token instead, which signIn() pulls out of either kind
 * of reply.
 */
#include "FakeServiceProcess.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class tst_FakeService : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    QNetworkAccessManager m_network;

    // Blocks until the reply finishes or five seconds pass, while the event loop keeps running. A
    // timeout raises no failure here; the caller's comparisons then work on an unfinished reply.
    // The caller owns the returned reply and has to delete it, which the tests do by putting it in
    // a unique_ptr.
    QNetworkReply *get(const QString &path)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(m_fake.url(path)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A signal emitted before the spy was attached would not be seen, and the wait would then
        // last the full five seconds.
        if (!reply->isFinished())
            finished.wait(5000);
        return reply;
    }

    QNetworkReply *post(const QString &path, const QJsonObject &body)
    {
        QNetworkRequest request(m_fake.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = m_network.post(request, QJsonDocument(body).toJson());
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        return reply;
    }

    // The token a sign-in route hands out: the web page posts it in its script, the one-tap reply in its
    // record.
    QString signIn(const QString &route)
    {
        // Exactly "web page" picks the HTML route; any other text takes the one-tap route. If the
        // page holds no token, the match captures an empty string, which the calling test rejects.
        if (route == QLatin1String("web page")) {
            std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/login/popup")));
            return QRegularExpression(QStringLiteral("fake-web-token-[0-9]+"))
                .match(QString::fromUtf8(reply->readAll()))
                .captured();
        }
        std::unique_ptr<QNetworkReply> reply(post(QStringLiteral("/v1/user/oauth/oauth_one_tap"),
                                                  {{QStringLiteral("id_token"), QStringLiteral("id-1")},
                                                   {QStringLiteral("platform"), QStringLiteral("linux")}}));
        // A missing level reads as an empty object, so a reply of another shape ends as an empty
        // token rather than a crash.
        return QJsonDocument::fromJson(reply->readAll())
            .object()
            .value(QLatin1String("data"))
            .toObject()
            .value(QLatin1String("token"))
            .toObject()
            .value(QLatin1String("token"))
            .toString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }
    void init() { m_fake.reset(); }

    void answersWithTheEnvelopeAndLogsRequests()
    {
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/ping")));
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        // The default of -1 matters: without it a reply lacking "code" would read as 0 and pass as
        // a success.
        QCOMPARE(body.value(QLatin1String("code")).toInt(-1), 0);
        QCOMPARE(body.value(QLatin1String("data")).toString(), QStringLiteral("pong"));
        QVERIFY(body.contains(QLatin1String("msg")));
        // Exactly one entry, because init() emptied the log just before this test.
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/ping")).size(), 1);
    }

    void scenarioOverridesOnceThenRouteReturns()
    {
        // The HTTP status and the envelope's code are set separately, so 500 and 1006 can be
        // checked apart. With "times" at 1 the first request uses the scenario up, and the second
        // reaches the normal route.
        m_fake.addScenario(
            {{"path", "/ping"}, {"status", 500}, {"code", 1006}, {"msg", "broken"}, {"times", 1}});
        std::unique_ptr<QNetworkReply> first(get(QStringLiteral("/ping")));
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
        // Qt still hands over the body of a reply that ended with an HTTP error status.
        QCOMPARE(QJsonDocument::fromJson(first->readAll()).object().value(QLatin1String("code")).toInt(),
                 1006);
        std::unique_ptr<QNetworkReply> second(get(QStringLiteral("/ping")));
        QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    void streamedBodyArrivesWholeAcrossParts()
    {
        const QString body = QStringLiteral("data:{\"a\":1}\n\ndata:[DONE]\n\n");
        // The body is 27 bytes, so these cuts give parts of 3, 6, 11 and 7 bytes. They fall inside
        // the first "data:", inside the JSON object and inside "[DONE]", where a reader that took
        // a part for a whole line would break.
        m_fake.addScenario(
            {{"path", "/stream"}, {"body", body}, {"split_at", QJsonArray{3, 9, 20}}, {"chunk_delay_ms", 5}});
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/stream")));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(QString::fromUtf8(reply->readAll()), body);
    }

    void abortedStreamStopsAfterItsParts()
    {
        // The cut at 4 makes the parts "0123" and "456789"; the connection is dropped after the
        // first of them.
        m_fake.addScenario({{"path", "/cut"},
                            {"body", "0123456789"},
                            {"split_at", QJsonArray{4}},
                            {"abort_after_parts", 1}});
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/cut")));
        // Qt 6.4 reports a chunked body cut by the server as an error only some of the time;
        // what never varies is that the bytes after the cut do not arrive.
        QCOMPARE(reply->readAll(), QByteArray("0123"));
    }

    // An account from any sign-in is one the user routes answer for, as the service's is: else the program's
    // first look at the account is refused and signs the user out again at once.
    void everySignInsAccountIsKnownToTheUserRoutes_data()
    {
        // The column's text is what signIn() compares, while the row name only labels the output.
        QTest::addColumn<QString>("route");
        QTest::newRow("web sign-in page") << QStringLiteral("web page");
        QTest::newRow("one-tap sign-in") << QStringLiteral("one tap");
    }
    void everySignInsAccountIsKnownToTheUserRoutes()
    {
        QFETCH(QString, route);
        const QString token = signIn(route);
        QVERIFY(!token.isEmpty());
        QNetworkRequest request(m_fake.url(QStringLiteral("/v1/user/info")));
        request.setRawHeader("Authorization", token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Unlike get(), this fails the test on a timeout. The request is built by hand because
        // get() cannot add the Authorization header.
        QVERIFY(reply->isFinished() || finished.wait(5000));
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(body.value(QLatin1String("code")).toInt(-1), 0);
        QCOMPARE(
            body.value(QLatin1String("data")).toObject().value(QLatin1String("register_type")).toString(),
            QStringLiteral("oauth2"));

        // A reset forgets it, as every account.
        m_fake.reset();
        // The same request with the same token is now refused with code 1001, so the earlier
        // success came from the stored account and not from the token's form.
        std::unique_ptr<QNetworkReply> again(m_network.get(request));
        QSignalSpy againFinished(again.get(), &QNetworkReply::finished);
        QVERIFY(again->isFinished() || againFinished.wait(5000));
        QCOMPARE(QJsonDocument::fromJson(again->readAll()).object().value(QLatin1String("code")).toInt(-1),
                 1001);
    }

    void unknownPathIsNotFound()
    {
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/nowhere")));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_FakeService)
#include "tst_FakeService.moc"
