#include "App/AppContext.h"
#include "FakeServiceProcess.h"
#include "RecordingSecretStore.h"
#include "Views/Login/KSAppleLoginView.h"

#include <QPointer>
#include <QTest>

// A run pointed at another service by ORBEL_SERVICE_URL opens the web sign-in page of that service, as every
// request of the run goes there, though the web site setting still names the production site.
class tst_WebSignInOnTheService : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    RecordingSecretStore m_secrets{0};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        // Before anything of the run reads the service's address.
        qputenv("ORBEL_SERVICE_URL", m_fake.baseUrl().toString().toUtf8());
        AppContext::shared().setSecretStore(&m_secrets);
    }
    void cleanupTestCase() { KSAppleLoginView::releaseWebModel(); }

    void thePageComesFromTheService()
    {
        QList<bool> calls;
        KSAppleLoginView::show([&calls](bool closed) { calls.append(closed); });
        QPointer<QWidget> window = KSAppleLoginView::existingWindow();
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake.requestsTo("/login/popup").size(), 1, 20000);
        // The fake's page signs in at once: the result is taken from that origin and the window closes.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
        QCOMPARE(calls, QList<bool>{false});
    }
};

QTEST_MAIN(tst_WebSignInOnTheService)
#include "tst_WebSignInOnTheService.moc"
