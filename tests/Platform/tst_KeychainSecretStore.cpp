#include "Platform/Keyring/KeychainSecretStore.h"

#include <QTest>

// The desktop keyring where there is one, memory for the run where there is none (the test session has no
// Secret Service): either way a call only starts the work, and its answer comes from the main loop.
class tst_KeychainSecretStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void callsNeverWaitInPlace()
    {
        KeychainSecretStore keyring;
        const QString key = QStringLiteral("orbel-test-%1").arg(QCoreApplication::applicationPid());
        // Queued before each call: it would run inside a call that waited in a nested event loop.
        bool queued = false;
        auto queueMarker = [this, &queued] {
            queued = false;
            QMetaObject::invokeMethod(
                this, [&queued] { queued = true; }, Qt::QueuedConnection);
        };

        queueMarker();
        std::optional<bool> kept;
        keyring.write(key, "secret", [&kept](bool ok) { kept = ok; });
        QVERIFY(!queued && !kept);
        QTRY_VERIFY_WITH_TIMEOUT(kept, 10000);
        QVERIFY(*kept);

        queueMarker();
        std::optional<std::optional<QByteArray>> read;
        keyring.read(key, [&read](const std::optional<QByteArray> &value) { read = value; });
        QVERIFY(!queued && !read);
        QTRY_VERIFY_WITH_TIMEOUT(read, 10000);
        QCOMPARE(*read, std::optional<QByteArray>("secret"));

        queueMarker();
        bool removed = false;
        keyring.remove(key, [&removed] { removed = true; });
        QVERIFY(!queued && !removed);
        QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);
        read.reset();
        keyring.read(key, [&read](const std::optional<QByteArray> &value) { read = value; });
        QTRY_VERIFY_WITH_TIMEOUT(read, 10000);
        QCOMPARE(*read, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_KeychainSecretStore)
#include "tst_KeychainSecretStore.moc"
