/*
 * Exercises avatar loading over HTTP from a fake service process and from files in the avatar
 * folder. Answers arrive through callbacks, so small helpers wait for the callback and hand back
 * the bytes, with an empty array standing for a refused load. Loaders are built on a temporary
 * cache folder, so nothing cached by one test can satisfy another.
 */
#include "Store/Entities/AvatarImageLoader.h"
#include "Store/Values/AvatarObj.h"
#include "FakeServiceProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

class tst_AvatarImageLoader : public QObject
{
    Q_OBJECT
private:
    // Waits up to ten seconds for the callback. A timeout returns the same empty array as a
    // refused address, and only the warning tells the two apart.
    static QByteArray load(AvatarImageLoader &loader, const QUrl &url)
    {
        QByteArray result;
        bool called = false;
        QObject receiver;
        loader.loadRemote(url, &receiver, [&](const QByteArray &bytes) {
            result = bytes;
            called = true;
        });
        if (!QTest::qWaitFor([&] { return called; }, 10000))
            qWarning() << "no answer for" << url;
        return result;
    }

private Q_SLOTS:
    void remoteImagesAreCachedAndCarryNoToken()
    {
        FakeServiceProcess service;
        QVERIFY(service.start());
        service.addScenario({{QStringLiteral("path"), QStringLiteral("/img/a.png")},
                             {QStringLiteral("body"), QStringLiteral("PNGDATA")},
                             {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Cache-Control"),
                                                                      QStringLiteral("max-age=3600")}}}});
        QTemporaryDir cache;
        AvatarImageLoader loader(cache.path());
        QCOMPARE(load(loader, service.url(QStringLiteral("/img/a.png"))), QByteArray("PNGDATA"));
        // The scenario's max-age=3600 keeps the first answer fresh, so this repeat must come from
        // the cache; the service then counts one request, not two.
        QCOMPARE(load(loader, service.url(QStringLiteral("/img/a.png"))), QByteArray("PNGDATA"));
        const auto requests = service.requestsTo(QStringLiteral("/img/a.png"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.first()
                     .value(QStringLiteral("headers"))
                     .toObject()
                     .contains(QStringLiteral("authorization")));
    }

    void otherSchemesNeverLoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://example.org/a.png";
        QTest::newRow("data") << "data:image/png;base64,AAAA";
        // The scheme here is plain http; what sets this row apart is the user name and password
        // inside the address.
        QTest::newRow("credentials") << "http://user:pw@127.0.0.1:1/a.png";
    }
    void otherSchemesNeverLoad()
    {
        QFETCH(QString, address);
        QTemporaryDir cache;
        AvatarImageLoader loader(cache.path());
        QVERIFY(load(loader, QUrl(address)).isEmpty());
    }

    void filesComeOnlyFromTheAvatarFolder()
    {
        QFile mine(AvatarObj::avatarImagesDirectory() + QStringLiteral("/me.png"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("ME");
        mine.close();
        QTemporaryDir cache;
        AvatarImageLoader loader(cache.path());
        auto loadFile = [&](const QString &path) {
            QByteArray result;
            bool called = false;
            loader.loadFile(path, this, [&](const QByteArray &bytes) {
                result = bytes;
                called = true;
            });
            if (!QTest::qWaitFor([&] { return called; }))
                qWarning() << "no answer for" << path;
            return result;
        };
        QCOMPARE(loadFile(AvatarObj::filePath(QStringLiteral("me.png")).filePathInFolder()),
                 QByteArray("ME"));
        // This path starts with the avatar folder's own text and then climbs out of it, so a bare
        // prefix comparison would let it through.
        QVERIFY(loadFile(AvatarObj::avatarImagesDirectory() + QStringLiteral("/../../x")).isEmpty());
        QVERIFY(loadFile(QStringLiteral("/etc/hostname")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_AvatarImageLoader)
#include "tst_AvatarImageLoader.moc"
