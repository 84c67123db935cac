/*
 * Follows analytics events from the logging calls to an observer inside the process and to an HTTP
 * endpoint. The init() and cleanup() pair registers an observer on the shared sink around each
 * test, and what it hears collects in m_seen. The first two tests read that list to check names
 * and parameters; the last one starts an uploader against a fake service and looks at the body
 * that arrives there.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Log/AnalyticsUploader.h"
#include "Foundation/Log/GAEvent.h"
#include "FakeServiceProcess.h"

#include <QJsonDocument>
#include <QTest>

class tst_Analytics : public QObject
{
    Q_OBJECT
    QList<std::pair<QString, std::optional<QVariantMap>>> m_seen;
    // Handle from addObserver(). cleanup() must give it back, because the sink is a singleton and
    // the registered lambda captures this object.
    int m_observer = 0;

private Q_SLOTS:
    void init()
    {
        // Qt Test runs the test functions on one object, so events of the previous test would
        // otherwise still be counted.
        m_seen.clear();
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &params) {
                m_seen.append({name, params});
            });
    }
    void cleanup() { AnalyticsSink::instance().removeObserver(m_observer); }

    void eventsKeepTheirNameAndParameters()
    {
        Analytics::log(GAEvent::APP_launch);
        Analytics::log(GAEvent::save_error, QVariantMap());
        Analytics::logEvent(QStringLiteral("app_guid_next_page_2"), QVariantMap{{QStringLiteral("from"), 1}});
        QCOMPARE(m_seen.size(), 3);
        QCOMPARE(m_seen.at(0).first, QStringLiteral("APP_launch"));
        QVERIFY(!m_seen.at(0).second);
        QVERIFY(m_seen.at(1).second && m_seen.at(1).second->isEmpty()); // empty stays empty, not none
        QCOMPARE(m_seen.at(2).first, QStringLiteral("app_guid_next_page_2"));
        QCOMPARE(m_seen.at(2).second->value(QStringLiteral("from")).toInt(), 1);
    }

    void privateParametersNeverLeave()
    {
        Analytics::log(GAEvent::Network_error,
                       QVariantMap{{QStringLiteral("code"), 500},
                                   {QStringLiteral("token"), QStringLiteral("abc")},
                                   {QStringLiteral("refresh_token"), QStringLiteral("r")},
                                   {QStringLiteral("selectedText"), QStringLiteral("s")},
                                   {QStringLiteral("clipboard"), QStringLiteral("c")}});
        QCOMPARE(m_seen.size(), 1);
        // Comparing the whole key list proves both halves: the four private keys are gone and the
        // harmless one survives.
        QCOMPARE(m_seen.at(0).second->keys(), QStringList{QStringLiteral("code")});
    }

    void uploaderPostsOnlyWhenAnEndpointIsSet()
    {
        QVERIFY(!AnalyticsUploader::startIfConfigured(QString()));
        // A well-formed URL is not enough: with a file scheme no uploader is created either.
        QVERIFY(!AnalyticsUploader::startIfConfigured(QStringLiteral("file:///tmp/x")));

        FakeServiceProcess service;
        QVERIFY(service.start());
        std::unique_ptr<AnalyticsUploader> uploader(
            AnalyticsUploader::startIfConfigured(service.url(QStringLiteral("/analytics")).toString()));
        QVERIFY(uploader);
        Analytics::log(GAEvent::Chat_new, QVariantMap{{QStringLiteral("from"), QStringLiteral("menu")},
                                                      {QStringLiteral("access_token"), QStringLiteral("t")}});
        QList<QJsonObject> got;
        // The assignment sits inside the condition so that every poll fetches the requests again,
        // and got holds the successful fetch afterwards. The wait ends after five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!(got = service.requestsTo(QStringLiteral("/analytics"))).isEmpty(), 5000);
        const QByteArray body = QJsonDocument(got.first()).toJson();
        QVERIFY2(body.contains("Chat_new"), body.constData());
        QVERIFY(!body.contains("access_token"));
    }
};

QTEST_GUILESS_MAIN(tst_Analytics)
#include "tst_Analytics.moc"
