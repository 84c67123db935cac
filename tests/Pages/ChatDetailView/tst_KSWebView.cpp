// The page view: it shows the model's long-lived web view, loads the page only when needed, and its
// error panel covers the page without unloading it. Also the model's load states.
#include "FakeServiceProcess.h"
#include "Pages/ChatDetailView/KSWebView.h"
#include "Pages/ChatDetailView/WebLocalView.h"
#include "ViewTool/PageAddress.h"
#include "ViewTool/WebModel.h"
#include "ViewTool/WebPage.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

// All tests share one fake service, but each loading test makes its own WebModel. The model holds
// the web view and the load state, while a KSWebView only shows them, so views can come and go
// over one model.
class tst_KSWebView : public QObject
{
    Q_OBJECT

private:
    FakeServiceProcess m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The service is started first because its address feeds PageAddress, and the tests below
        // load what pageUrl() returns.
        QVERIFY(m_service.start());
        PageAddress::setServiceBaseUrl(m_service.baseUrl());
    }

    void needsLoad_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QUrl>("current");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("needed");
        // Address and started flag count together: the same address is still loaded if nothing has
        // started, and an empty address asks for no load whatever the current one is.
        const QUrl page(QStringLiteral("orbel://h/index.html"));
        QTest::newRow("never loaded") << page << QUrl() << false << true;
        QTest::newRow("already there") << page << page << true << false;
        QTest::newRow("same address, not started") << page << page << false << true;
        QTest::newRow("other address")
            << page << QUrl(QStringLiteral("orbel://h/other.html")) << true << true;
        QTest::newRow("no address") << QUrl() << page << false << false;
    }

    void needsLoad()
    {
        QFETCH(QUrl, url);
        QFETCH(QUrl, current);
        QFETCH(bool, started);
        QFETCH(bool, needed);
        QCOMPARE(WebLocalView::needsLoad(url, current, started), needed);
    }

    void rebuiltViewKeepsTheLoadedPage()
    {
        WebModel model;
        // Watching begins before the first view exists, so the load that view causes is counted as
        // the one expected start.
        QSignalSpy starts(model.page(), &QWebEnginePage::loadStarted);
        const QUrl url = PageAddress::pageUrl();
        // A QPointer turns null when its object is deleted, so it can show below whether the web
        // view outlived the first KSWebView.
        QPointer<QWebEngineView> web = model.web();
        {
            KSWebView view(&model, url);
            QCOMPARE(view.web(), model.web());
            QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        }
        QVERIFY(web); // the view went, the web view stayed with its model
        QCOMPARE(starts.size(), 1);

        KSWebView again(&model, url);
        QCOMPARE(again.web(), web.data());
        // A reload that must not happen cannot be waited for, so a mistaken one gets 100 ms to
        // show itself.
        QTest::qWait(100);
        QCOMPARE(starts.size(), 1); // not reloaded
        QCOMPARE(model.page()->url(), url);

        // With no address the web view is shown as it is.
        KSWebView noUrl(&model, QUrl());
        QCOMPARE(starts.size(), 1);
    }

    void errorPanelCoversThePage()
    {
        WebModel model;
        KSWebView view(&model, PageAddress::pageUrl());
        view.resize(400, 300);
        // isVisible() is true only when all parents are shown as well, so the visibility checks
        // below need the view on screen.
        view.show();
        QTRY_VERIFY(model.hasStartedLoading());
        auto *tryAgain = view.findChild<QPushButton *>(QStringLiteral("tryAgainButton"));
        QVERIFY(tryAgain);
        QVERIFY(!tryAgain->isVisible());

        view.setError(true);
        QVERIFY(tryAgain->isVisible());
        QVERIFY(view.web()->isVisible()); // still there, under the panel
        tryAgain->click();                // no reload closure: nothing happens

        int reloads = 0;
        view.setReload([&reloads] { ++reloads; });
        tryAgain->click();
        QCOMPARE(reloads, 1);
        view.setError(false);
        QVERIFY(!tryAgain->isVisible());
    }

    void failedLoadShowsErrorThenNone()
    {
        WebModel model(true);
        QSignalSpy states(&model, &WebModel::loadStateChanged);
        // Port 1 on the loopback address makes the load fail without needing a network.
        model.load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        // Error is a passing state: the model goes back to None by itself, so the two are awaited
        // in this order and the error text is read in between.
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Error);
        QVERIFY(!model.loadError().isEmpty());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::None);
    }

    void loadThatHangsTimesOut()
    {
        // The body comes after 5000 ms but the load below is given a limit of 300, so the model
        // gives up well before any answer.
        m_service.addScenario({{"path", "/slow"}, {"body", "late"}, {"delay_ms", 5000}});
        WebModel model(true);
        model.load(m_service.url(QStringLiteral("/slow")), 300);
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Error);
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::None);
    }
};

int main(int argc, char *argv[])
{
    // Custom schemes and shared OpenGL contexts must be set up before the application object
    // exists. QTEST_MAIN would create that object first, hence this main().
    WebModel::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_KSWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "PatientWait.h"
#include "tst_KSWebView.moc"
