// An answer's images come from any address: what the scheme handler fetches for the page is bounded in time
// and size, only images reach the page, the service's credential goes only to its image paths, and the image
// cache keeps to its cap. A hostile service on loopback (the fake service's endless, stalled and odd replies)
// plays the other side.
#include "FakeServiceProcess.h"
#include "ResidentMemory.h"
#include "WebPage/ImageCache.h"
#include "WebPage/PageAddress.h"
#include "WebPage/SchemeHandleModal.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr qint64 kMemoryBound = 300 * 1024 * 1024;

// The engine's side of one page request: what the handler answered.
class RecordingJob : public PageRequestJob
{
public:
    explicit RecordingJob(const QUrl &url)
        : m_url(url)
    {}
    QUrl requestUrl() const override { return m_url; }
    void reply(const QByteArray &contentType, QIODevice *body) override
    {
        outcome = QString::fromUtf8(contentType) + QStringLiteral(" %1 bytes").arg(body->size());
    }
    void fail(Error error) override { outcome = QStringLiteral("failed %1").arg(int(error)); }

    QString outcome;

private:
    QUrl m_url;
};
} // namespace

class tst_ImageForward : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_service;
    SchemeHandleModal m_handler;

    // The page's address of `path` on the fake service.
    QUrl pageUrl(const QString &path) const
    {
        return QUrl(QStringLiteral("orbel://127.0.0.1:%1%2").arg(m_service.baseUrl().port()).arg(path));
    }

    // Asks for `path` as the page would and waits for the answer; `highest` gets the highest resident memory
    // meanwhile.
    QString load(const QString &path, qint64 *highest = nullptr)
    {
        QPointer<RecordingJob> job = new RecordingJob(pageUrl(path));
        ResidentMemoryWatch watch(kMemoryBound, [job] { delete job.data(); });
        m_handler.requestStarted(job);
        // A timeout shows as "no answer" below.
        (void)QTest::qWaitFor([&job] { return !job || !job->outcome.isEmpty(); }, 20000);
        if (highest)
            *highest = watch.highest();
        const QString outcome = !job                     ? QStringLiteral("over the memory bound")
                                : job->outcome.isEmpty() ? QStringLiteral("no answer")
                                                         : job->outcome;
        delete job.data();
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        PageAddress::setServiceBaseUrl(m_service.baseUrl());
        ImageCache::shared().clear();
    }

    void init()
    {
        m_service.reset();
        ImageCache::shared().clear();
        SchemeHandleModal::setFetchLimits({});
    }

    void hostileReplies_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<qint64>("maxBody");
        QTest::addColumn<QString>("outcome");

        const QJsonObject png{{"Content-Type", "image/png"}};
        const qint64 cap = SchemeHandleModal::FetchLimits().maxBody;
        QTest::newRow("an image") << QJsonObject() << 30000 << cap << "image/png 73 bytes";
        // A cap passed within one progress report: the refusal must not wait for the next one.
        QTest::newRow("endless image")
            << QJsonObject{{"headers", png}, {"body", ""}, {"endless", QString(64 * 1024, QLatin1Char('i'))}}
            << 30000 << qint64(1024 * 1024) << "failed 4";
        QTest::newRow("announced too large")
            << QJsonObject{{"headers", png}, {"body", "0123456789abcdef"}, {"repeat", 21 * 1024 * 1024 / 16}}
            << 30000 << cap << "failed 4";
        QTest::newRow("stalled") << QJsonObject{{"headers", png}, {"body", "\x89PNG"}, {"stall", true}} << 300
                                 << cap << "failed 4";
        QTest::newRow("not an image") << QJsonObject{{"headers", QJsonObject{{"Content-Type", "text/html"}}},
                                                     {"body", "<script>x</script>"}}
                                      << 30000 << cap << "failed 4";
    }

    // Past the deadline or the size cap, or when it is no image, a fetch fails (the page shows its missing
    // image) and memory stays bounded however much the other side sends.
    void hostileReplies()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, deadlineMs);
        QFETCH(qint64, maxBody);
        QFETCH(QString, outcome);
        SchemeHandleModal::setFetchLimits({deadlineMs, maxBody});
        QString path = QStringLiteral("/images/dot.png");
        if (!scenario.isEmpty()) {
            path = QStringLiteral("/images/hostile-%1.png").arg(QTest::currentDataTag()).replace(' ', '-');
            scenario.insert("path", path);
            m_service.addScenario(scenario);
        }
        qint64 highest = 0;
        QCOMPARE(load(path, &highest), outcome);
        QVERIFY2(highest < kMemoryBound, qPrintable(QStringLiteral("%1 MB").arg(highest >> 20)));
    }

    // The signed-in user's credential goes to the service's image paths only, never to its API.
    void credentialOnlyForImagePaths()
    {
        SchemeHandleModal::setServiceCredentialProvider([] { return QStringLiteral("token-123"); });
        for (const QString &path : {QStringLiteral("/images/dot.png"), QStringLiteral("/v1/user/info"),
                                    QStringLiteral("/uploads/1.jpeg")})
            load(path);
        SchemeHandleModal::setServiceCredentialProvider(nullptr);
        QStringList seen;
        for (const QJsonValue &value : m_service.requests()) {
            const QJsonObject request = value.toObject();
            seen << request.value("path").toString() + QLatin1Char(' ') +
                        request.value("headers").toObject().value("authorization").toString();
        }
        QCOMPARE(seen,
                 (QStringList{"/images/dot.png token-123", "/v1/user/info ", "/uploads/1.jpeg token-123"}));
    }

    // Past its cap the disk cache drops the entries used least recently; one read makes an entry recent.
    void cacheKeepsItsCap()
    {
        QTemporaryDir dir;
        ImageCache cache(dir.path(), 100 * 1024);
        const QByteArray image(40 * 1024, 'c');
        auto age = [&dir](const QString &key, int hours) {
            QFile file(dir.filePath(QString::fromLatin1(
                QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex())));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 * hours),
                                     QFileDevice::FileModificationTime));
        };
        cache.store(QStringLiteral("a"), image);
        cache.store(QStringLiteral("b"), image);
        age(QStringLiteral("a"), 3);
        age(QStringLiteral("b"), 2);
        QCOMPARE(cache.data(QStringLiteral("a")).size(), image.size());
        cache.store(QStringLiteral("c"), image);
        QVERIFY(cache.contains(QStringLiteral("a")));
        QVERIFY(!cache.contains(QStringLiteral("b")));
        QVERIFY(cache.contains(QStringLiteral("c")));
        // An entry larger than the whole cache is not kept.
        cache.store(QStringLiteral("huge"), QByteArray(200 * 1024, 'h'));
        QVERIFY(!cache.contains(QStringLiteral("huge")));
    }
};

QTEST_MAIN(tst_ImageForward)
#include "tst_ImageForward.moc"
