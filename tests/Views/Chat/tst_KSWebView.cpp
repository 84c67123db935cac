// The page view: it shows the model's long-lived web view, loads the page only when needed (and the web
// engine only with the first page shown), and its error panel covers the page without unloading it. Also
// the model's load states.
#include "FakeServiceProcess.h"
#include "PageTestHelpers.h"
#include "Views/Chat/Transcript/KSWebView.h"
#include "Views/Chat/Transcript/WebLocalView.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebEngineLoader.h"
#include "WebPage/WebModel.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Reads the memory map of this process, so it tells whether the engine's library is loaded now,
// whatever caused it. The result is also false when the map can't be opened, so the positive check
// after show() is what proves that the lookup works.
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Counts the Loading entries a spy has recorded: a load that goes from Loading to Success counts
// as one. A spy records from its construction on, so it must be made before the first load.
int loadsStarted(const QSignalSpy &states)
{
    return int(std::count_if(states.begin(), states.end(), [](const QList<QVariant> &arguments) {
        return arguments.first().value<WebModel::LoadState>() == WebModel::LoadState::Loading;
    }));
}
} // namespace

class tst_KSWebView : public QObject
{
    Q_OBJECT

private:
    // One service for the whole class. It has to be running before its base address is read in
    // initTestCase().
    FakeServiceProcess m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        PageAddress::setServiceBaseUrl(m_service.baseUrl());
    }

    void needsLoad_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QUrl>("current");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("needed");
        const QUrl page(QStringLiteral("orbel://h/index.html"));
        QTest::newRow("never loaded") << page << QUrl() << false << true;
        QTest::newRow("already there") << page << page << true << false;
        // The address matches but no load was started, so the page is still needed: an equal
        // address alone is not enough.
        QTest::newRow("same address, not started") << page << page << false << true;
        QTest::newRow("other address")
            << page << QUrl(QStringLiteral("orbel://h/other.html")) << true << true;
        // An empty address needs no load, even though it differs from the current one and nothing
        // was started.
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

    // Runs first: nothing before it has made a page.
    void engineLoadsWithTheFirstShownPage()
    {
        // Qt Test runs the slots in the order they are declared, and needsLoad() calls only a
        // static function. A test that makes a page must not be moved above this one.
        QVERIFY(!engineMapped());
        WebModel model;
        KSWebView view(&model, PageAddress::pageUrl());
        // Runs the event loop for 50 ms, so that a load queued by the constructor would show in
        // the checks below.
        QTest::qWait(50);
        QVERIFY(!model.hasPage()); // made ahead of time, not shown: no engine
        QVERIFY(!WebEngineLoader::isLoaded());
        QVERIFY(!engineMapped());

        view.resize(400, 300);
        view.show();
        // Checked without waiting: the page and the engine have to be up by the time show()
        // returns.
        QVERIFY(model.hasPage());
        QVERIFY(engineMapped());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        // The protocol includes its colon, hence "orbel:" followed by "complete". The script is
        // run repeatedly until the document reports that state.
        QTRY_COMPARE(runJs(&model, QStringLiteral("location.protocol + document.readyState")).toString(),
                     QStringLiteral("orbel:complete"));
    }

    void rebuiltViewKeepsTheLoadedPage()
    {
        WebModel model;
        QSignalSpy states(&model, &WebModel::loadStateChanged);
        const QUrl url = PageAddress::pageUrl();
        // A QPointer turns null when its widget is deleted, so the check after the inner scope can
        // tell a surviving web view from a dangling address.
        QPointer<QWidget> web = model.web();
        {
            KSWebView view(&model, url);
            QCOMPARE(view.web(), model.web());
            view.show();
            QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        }
        QVERIFY(web); // the view went, the web view stayed with its model
        QCOMPARE(loadsStarted(states), 1);

        KSWebView again(&model, url);
        QCOMPARE(again.web(), web.data());
        again.show();
        // The second show would reveal a load that is tied to each show instead of to the need for
        // one.
        again.hide();
        again.show();
        // Gives a late reload time to be recorded before the count is compared.
        QTest::qWait(100);
        QCOMPARE(loadsStarted(states), 1); // not reloaded
        QCOMPARE(model.url(), url);

        // With no address the web view is shown as it is.
        KSWebView noUrl(&model, QUrl());
        noUrl.show();
        QCOMPARE(loadsStarted(states), 1);
    }

    void errorPanelCoversThePage()
    {
        WebModel model;
        KSWebView view(&model, PageAddress::pageUrl());
        view.resize(400, 300);
        view.show();
        // Waits only for the start of the load, as the panel must work whether or not the page has
        // finished.
        QTRY_VERIFY(model.hasStartedLoading());
        auto *tryAgain = view.findChild<QPushButton *>(QStringLiteral("tryAgainButton"));
        QVERIFY(tryAgain);
        QVERIFY(!tryAgain->isVisible());

        view.setError(true);
        QVERIFY(tryAgain->isVisible());
        // isVisible() stays true for a widget that is merely covered, so this shows that the web
        // view was not hidden.
        QVERIFY(view.web()->isVisible()); // still there, under the panel
        tryAgain->click();                // no reload closure: nothing happens

        int reloads = 0;
        // The closure is set while the panel is already up, and the next click has to use it.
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
        // Nothing normally listens on this loopback port, so the connection is refused quickly and
        // without a network.
        model.load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        // Error is a passing state: the model goes on to None by itself, with no call from the
        // test. The message is therefore read before that wait.
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Error);
        QVERIFY(!model.loadError().isEmpty());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::None);
    }

    void loadThatHangsTimesOut()
    {
        m_service.addScenario({{"path", "/slow"}, {"body", "late"}, {"delay_ms", 5000}});
        WebModel model(true);
        // The limit is 300 ms and the answer comes after 5000 ms, so the error comes from the
        // limit and not from the service.
        model.load(m_service.url(QStringLiteral("/slow")), 300);
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Error);
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::None);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Made after the application and so destroyed before it, which lets the service member go
    // while the application still exists.
    tst_KSWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "PatientWait.h"
#include "tst_KSWebView.moc"
