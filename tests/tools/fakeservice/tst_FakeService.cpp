#include "FakeServiceProcess.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

class tst_FakeService : public QObject
{
    Q_OBJECT
private:
    FakeServiceProcess m_fake;
    QNetworkAccessManager m_network;

    QNetworkReply *get(const QString &path)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(m_fake.url(path)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        return reply;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }
    void init() { m_fake.reset(); }

    void answersWithTheEnvelopeAndLogsRequests()
    {
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/ping")));
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(body.value(QLatin1String("code")).toInt(-1), 0);
        QCOMPARE(body.value(QLatin1String("data")).toString(), QStringLiteral("pong"));
        QVERIFY(body.contains(QLatin1String("msg")));
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/ping")).size(), 1);
    }

    void scenarioOverridesOnceThenRouteReturns()
    {
        m_fake.addScenario({{"path", "/ping"}, {"status", 500}, {"code", 1006}, {"msg", "broken"}, {"times", 1}});
        std::unique_ptr<QNetworkReply> first(get(QStringLiteral("/ping")));
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
        QCOMPARE(QJsonDocument::fromJson(first->readAll()).object().value(QLatin1String("code")).toInt(), 1006);
        std::unique_ptr<QNetworkReply> second(get(QStringLiteral("/ping")));
        QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    void streamedBodyArrivesWholeAcrossParts()
    {
        const QString body = QStringLiteral("data:{\"a\":1}\n\ndata:[DONE]\n\n");
        m_fake.addScenario({{"path", "/stream"}, {"body", body}, {"split_at", QJsonArray{3, 9, 20}},
                            {"chunk_delay_ms", 5}});
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/stream")));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(QString::fromUtf8(reply->readAll()), body);
    }

    void abortedStreamStopsAfterItsParts()
    {
        m_fake.addScenario({{"path", "/cut"}, {"body", "0123456789"}, {"split_at", QJsonArray{4}},
                            {"abort_after_parts", 1}});
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/cut")));
        // Qt 6.4 reports a chunked body cut by the server as an error only some of the time;
        // what never varies is that the bytes after the cut do not arrive.
        QCOMPARE(reply->readAll(), QByteArray("0123"));
    }

    void unknownPathIsNotFound()
    {
        std::unique_ptr<QNetworkReply> reply(get(QStringLiteral("/nowhere")));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }
};

QTEST_GUILESS_MAIN(tst_FakeService)
#include "tst_FakeService.moc"
