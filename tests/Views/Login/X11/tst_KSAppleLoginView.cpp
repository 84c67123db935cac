/*
 * Drives the web sign-in window against a local fake service and checks what it reports, stores
 * and logs. The fake is started and the recording secret store installed once; before each test
 * the recorders are cleared, the stored record is emptied and the site setting is pointed back at
 * the fake, so a test that needs another origin changes it before opening the window. Tests open
 * the window through show(), whose callback appends to m_calls, and read the result back with
 * storedRecord(). The web model outlives single windows and is released only after the last test.
 */
#include "App/AppContext.h"
#include "FakeServiceProcess.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "PatientWait.h"
#include "RecordingSecretStore.h"
#include "ScreenshotLooks.h"
#include "Views/Login/KSAppleLoginView.h"
#include "WebPage/WebModel.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QApplication>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QTest>

namespace {
// Every line logged while alive.
struct LogCapture
{
    // Static because the message handler is a plain function pointer: its lambda can capture
    // nothing, so it has no instance to write to. Two captures alive at once would therefore share
    // these lines. The mutex is needed because Qt calls the handler on whichever thread logs.
    static inline QMutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        // Emptied before the handler goes in, while nothing of this struct can be appending yet,
        // so no lock is taken.
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker lock(&mutex);
            lines.append(text);
        });
    }
    // Puts back the handler that was active at construction, so captures must end in the reverse
    // order of their creation.
    ~LogCapture() { qInstallMessageHandler(previous); }
    QString all() const
    {
        QMutexLocker lock(&mutex);
        return lines.join(QLatin1Char('\n'));
    }
};
} // namespace

// The web sign-in window on the fake service's sign-in page: a page of the configured origin signs the user in
// and closes the window; the same page from another origin changes nothing; the close button reports closed.
class tst_KSAppleLoginView : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    RecordingSecretStore m_secrets{0};
    QList<bool> m_calls;
    QStringList m_events;
    int m_observer = -1;

    void setSite(const QUrl &site)
    {
        UserDefaultHelper::shared().localStorage().setValue(SettingsKeys::webSiteURL, site.toString());
    }
    // Turns the callback-style load into a plain return value by running the event loop until the
    // callback has set `done`. After 5 seconds without an answer the result is nullopt, the same
    // as for no record, and only the warning tells the two apart.
    std::optional<SignInRecord> storedRecord()
    {
        std::optional<SignInRecord> stored;
        bool done = false;
        AppContext::shared().loadUserLoginInfo([&](const std::optional<SignInRecord> &record) {
            stored = record;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            qWarning("the stored record was not read");
        return stored;
    }
    void show()
    {
        KSAppleLoginView::show([this](bool closed) { m_calls.append(closed); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        // Set before the first init(), which already saves and loads a record.
        AppContext::shared().setSecretStore(&m_secrets);
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { m_events.append(name); });
    }
    void cleanupTestCase()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        KSAppleLoginView::releaseWebModel();
    }
    void init()
    {
        m_calls.clear();
        m_events.clear();
        AppContext::shared().saveUserLoginInfo(std::nullopt);
        QTRY_VERIFY(!storedRecord()); // the keyring's writes come later and in order
        setSite(m_fake.baseUrl());
    }
    // A test that saw its window close finds nothing here. One that leaves it open, or stops at a
    // failed check, would otherwise hand its window to the next test, since show() keeps an
    // existing one.
    void cleanup()
    {
        if (QWidget *window = KSAppleLoginView::existingWindow())
            delete window;
    }

    void thePageOfTheSignInOriginSignsIn()
    {
        // Created before the window opens so that the whole sign-in is captured; the last check
        // searches it for the token, which must not be logged.
        LogCapture log;
        show();
        // The QPointer turns null when the window is destroyed, which is what the wait for closing
        // below looks at.
        QPointer<QWidget> window = KSAppleLoginView::existingWindow();
        QVERIFY(window);
        // One text of the program's (a screenshot run shows it translated).
        QCOMPARE(window->windowTitle(), QCoreApplication::translate("KSAppleLoginView", "Apple Log in"));
        QCOMPARE(window->size(), QSize(KSAppleLoginView::contentWidth, KSAppleLoginView::contentHeight));
        QTRY_VERIFY(!window);
        // The argument is false after a sign-in and true after the close button. Comparing the
        // whole list also proves that the callback ran exactly once.
        QCOMPARE(m_calls, QList<bool>{false});
        QVERIFY(!m_events.contains("orbelbar_safari_guide_close"));
        std::optional<SignInRecord> record;
        QTRY_VERIFY((record = storedRecord()).has_value());
        QCOMPARE(record->id(), "web-user");
        QVERIFY(record->token()->startsWith("fake-web-token-"));
        QVERIFY2(!log.all().contains("fake-web-token-"), qPrintable(log.all()));
    }

    void theSamePageFromAnotherOriginChangesNothing()
    {
        // The sign-in origin is "localhost" on a port where nothing listens: the page the fake serves is not it.
        setSite(QUrl("http://localhost:9/"));
        show();
        QWidget *window = KSAppleLoginView::existingWindow();
        WebModel &web = KSAppleLoginView::appleLoginWebModel();
        // Load the same page from the other origin, and wait for it to have run.
        QUrl other = m_fake.url("/login/popup");
        web.load(other);
        QTRY_COMPARE(web.loadState(), WebModel::LoadState::Success);
        QTRY_VERIFY(!m_fake.requestsTo("/login/popup").isEmpty());
        QVariant ran;
        // The answer arrives later through the callback. Even an empty page text is a valid
        // QVariant, so isValid() means the script has run in the loaded page, and the checks below
        // don't pass merely because they came too early.
        web.runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                          [&ran](const QVariant &value) { ran = value; });
        QTRY_VERIFY(ran.isValid());
        QVERIFY(KSAppleLoginView::existingWindow() == window);
        QVERIFY(m_calls.isEmpty());
        QVERIFY(!storedRecord());
    }

    void theCloseButtonReportsClosedOnce()
    {
        setSite(QUrl("http://127.0.0.1:9/")); // nothing there: the page never signs in
        show();
        QPointer<QWidget> window = KSAppleLoginView::existingWindow();
        KSAppleLoginView::appleLoginCloseProxy().close();
        QTRY_VERIFY(!window);
        QCOMPARE(m_calls, QList<bool>{true});
        QCOMPARE(m_events.count("orbelbar_safari_guide_close"), 1);
    }

    void aSecondShowKeepsOneWindow()
    {
        setSite(QUrl("http://127.0.0.1:9/"));
        show();
        QWidget *first = KSAppleLoginView::existingWindow();
        bool secondCalled = false;
        // While a window is open, a second show() neither replaces it nor takes over its callback:
        // closing reports to the first caller only.
        KSAppleLoginView::show([&secondCalled](bool) { secondCalled = true; });
        int windows = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            windows += widget->objectName() == QLatin1String(KSAppleLoginView::windowIdentifier) ? 1 : 0;
        QCOMPARE(windows, 1);
        QCOMPARE(KSAppleLoginView::existingWindow(), first);
        KSAppleLoginView::appleLoginCloseProxy().close();
        QTRY_VERIFY(!KSAppleLoginView::existingWindow());
        QCOMPARE(m_calls, QList<bool>{true});
        QVERIFY(!secondCalled);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // A page that stays: the sign-in page served without its result.
            m_fake.addScenario({{"path", "/login/popup"},
                                {"status", 200},
                                {"body", "<html><body style='font:16px sans-serif;padding:40px'>"
                                         "<h2>Sign in</h2><p>The service's sign-in page.</p></body></html>"},
                                {"headers", QJsonObject{{"Content-Type", "text/html"}}}});
            show();
            QWidget *window = KSAppleLoginView::existingWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVariant text;
            // Each attempt starts a script and then tests `text`, which may still hold the answer
            // to an earlier attempt. That works because `text` lives outside the lambda and keeps
            // its value between attempts.
            QTRY_VERIFY([&text] {
                KSAppleLoginView::appleLoginWebModel().runJavaScript(
                    QStringLiteral("document.body ? document.body.innerText : ''"),
                    [&text](const QVariant &value) { text = value; });
                return text.toString().contains(QLatin1String("sign-in page"));
            }());
            QTest::qWait(400); // the page paints after it has loaded
            QVERIFY(KSAppleLoginView::appleLoginWebModel().web()->grab().save(
                dir.filePath(QStringLiteral("web-sign-in-") + look + ".png")));
            // Both steps prepare the next look: without the delete, show() would keep this window,
            // and the scenario is added anew each time round.
            delete window;
            m_fake.reset();
        });
    }
};

QTEST_MAIN(tst_KSAppleLoginView)
#include "tst_KSAppleLoginView.moc"
