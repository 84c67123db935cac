// A program page loaded before any view took it keeps what it said for the first view; hidden long enough it
// is discarded, and comes back filled by its owner, at the same distance from its end, when shown again.
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class tst_WebModelLifecycle : public QObject
{
    Q_OBJECT

    QString js(WebModel &model, const QString &script) { return runJs(&model, script).toString(); }

private Q_SLOTS:
    void hiddenPageIsDiscardedAndRestoredInPlace()
    {
        QWidget window;
        window.resize(600, 400);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        WebModel model;
        model.setDiscardAfterHiddenMs(50);
        layout->addWidget(model.web());
        // The owner fills the page whenever it says it is ready, as the chat screen does from the store.
        int readies = 0;
        model.setOperatePageMessage([&](const PageMessage &message) {
            if (message.actionType() != QLatin1String("init"))
                return;
            ++readies;
            model.runJavaScript(QStringLiteral("const d = document.createElement('div'); d.id = 'filler';"
                                               " d.style.height = '5000px'; document.body.append(d); true"),
                                nullptr);
        });
        const QString filled = QStringLiteral("String(document.getElementById('filler') !== null)");
        const QString fromBottom = QStringLiteral(
            "(() => { const s = document.scrollingElement; return String(s.scrollHeight - s.scrollTop"
            " - s.clientHeight); })()");
        window.show();
        model.load(PageAddress::pageUrl());
        QTRY_COMPARE(js(model, filled), QStringLiteral("true"));
        QCOMPARE(readies, 1);
        QVERIFY(!model.isDiscarded());
        js(model, QStringLiteral("document.scrollingElement.scrollTop = 1200; true"));
        const QString place = js(model, fromBottom);
        QVERIFY(place.toDouble() > 0);

        window.hide();
        QTRY_VERIFY(model.isDiscarded());

        window.show();
        QVERIFY(!model.isDiscarded());
        QTRY_COMPARE(readies, 2);
        QTRY_COMPARE(js(model, filled), QStringLiteral("true"));
        QTRY_COMPARE(js(model, fromBottom), place);
    }

    // A load has started as soon as it is asked for, before the engine reports it: the chat screen made in
    // the same turn (at start) takes the page as it loads instead of starting its navigation over.
    void aLoadHasStartedWhenAskedFor()
    {
        WebModel model;
        QSignalSpy readies(&model, &WebModel::pageReady);
        QVERIFY(!model.hasStartedLoading());
        model.load(PageAddress::pageUrl());
        QVERIFY(model.hasStartedLoading());
        QTRY_COMPARE(readies.size(), 1);
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::None);
        QCOMPARE(readies.size(), 1);
    }

    // A page loaded ahead of its window (at start): its "init" waits for the first handler.
    void messagesBeforeAHandlerWaitForIt()
    {
        WebModel model;
        model.load(PageAddress::pageUrl());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        QTRY_COMPARE(js(model, QStringLiteral("String(typeof window.chatBridge)")),
                     QStringLiteral("function"));
        QStringList received;
        model.setOperatePageMessage(
            [&received](const PageMessage &message) { received.append(message.actionType()); });
        QVERIFY(received.isEmpty()); // on the next turn, as from the page
        QTRY_VERIFY(received.contains(QStringLiteral("init")));
    }

    // A page shown again before the interval is over stays as it was: the same document, not loaded again.
    void pageShownInTimeIsKept()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        WebModel model;
        model.setDiscardAfterHiddenMs(60000);
        layout->addWidget(model.web());
        window.show();
        model.load(PageAddress::pageUrl());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        js(model, QStringLiteral("window.__kept = 1; true"));
        window.hide();
        window.show();
        QVERIFY(!model.isDiscarded());
        QCOMPARE(js(model, QStringLiteral("String(window.__kept)")), QStringLiteral("1"));
    }

    // A document script runs in each new document of the page, added before the page was made or after.
    void documentScriptsRunInEveryNewDocument()
    {
        WebModel model;
        model.addDocumentScript(QStringLiteral("before"),
                                QStringLiteral("window.__before = (window.__before || 0) + 1;"));
        model.load(PageAddress::pageUrl());
        QTRY_COMPARE(model.loadState(), WebModel::LoadState::Success);
        QCOMPARE(js(model, QStringLiteral("String(window.__before)")), QStringLiteral("1"));

        model.addDocumentScript(QStringLiteral("after"), QStringLiteral("window.__after = 1;"));
        QCOMPARE(js(model, QStringLiteral("String(window.__after)")), QStringLiteral("undefined"));
        model.load(PageAddress::pageUrl());
        QTRY_COMPARE(js(model, QStringLiteral("String(window.__before) + String(window.__after)")),
                     QStringLiteral("11"));
    }
};

QTEST_MAIN(tst_WebModelLifecycle)
#include "tst_WebModelLifecycle.moc"
