// The web-session route against local pages of the fake service: which address loads, the scripts in every
// main-frame document and in no frame, links that ask for a new window, the load state, and which pages may
// speak for the route.
#include "Core/Chat/WebSession/AIOpenAiConfig.h"
#include "FakeServiceProcess.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "OpenAiConfigFixture.h"
#include "PatientWait.h"
#include "WebPage/WebSession/AIChatWebModel.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Reports the page as usable; its models name the document that answers, and whether it has the viewport
// element by then.
const char *const kScript =
    "(() => { const post = (title, content) => window.webkit.messageHandlers.toNative.postMessage("
    "  { title, content: JSON.stringify(content) });"
    " window.getModels = () => post('chat-get-models', { models: [{ slug: location.host + location.pathname,"
    "  title: document.querySelector('meta[name=viewport][content=\"width=device-width\"]') ? 'viewport' : "
    "'none' }] });"
    " post('chat-state', { isChatUseable: true, isChatPath: true }); })();";

// A page whose top 200 pixels are one link.
QString linkPage(const QString &href, const QString &target, const QString &extra = QString())
{
    // The three values are filled in by one arg() call, so a percent sign inside an address is not
    // taken for another placeholder. An empty target makes an ordinary link.
    return QStringLiteral(
               "<!doctype html><html><head><title>p</title></head><body style='margin:0'>"
               "<a id='l' href='%1' target='%2' style='display:block;width:300px;height:200px'>go</a>%3"
               "</body></html>")
        .arg(href, target, extra);
}

} // namespace

// Each test stores its address and serves its pages first, then calls makeConfig(), and only then
// builds the model, which loads without being asked. What loaded is judged from two sides: the
// requests the fake received, and the models the page reported.
class tst_AIChatWebModel : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;
    OpenAiConfigFixture m_openai;

    QString port() const { return QString::number(m_fake.baseUrl().port()); }
    QString at(const QString &host, const QString &path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host, port(), path);
    }

    // The answer is bound to the path alone, so the same page is served whichever host name was
    // used. A delay holds the answer back, which keeps a load running long enough to act during
    // it.
    void servePage(const QString &path, const QString &html, int delayMs = 0)
    {
        m_fake.addScenario({{"path", path},
                            {"body", html},
                            {"delay_ms", delayMs},
                            {"headers", QJsonObject{{"Content-Type", "text/html; charset=utf-8"}}}});
    }

    // The configuration with `script` stored as its one page script (none: the default script).
    void makeConfig(const QString &script)
    {
        // The script file and the settings entry that names it are both written before the
        // configuration is made. An empty script writes neither, which leaves the default script
        // in use.
        if (!script.isEmpty()) {
            QDir().mkpath(m_openai.folder());
            QFile file(m_openai.folder() + QStringLiteral("/main"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script.toUtf8());
            m_openai.settings->setValue(AIOpenAiConfig::urlsKey,
                                        QVariantMap{{QStringLiteral("main"), QStringLiteral("main")}});
        }
        m_openai.makeConfig();
    }

    // The view must already sit in a shown window. Callers wait for the load state to return to
    // none before clicking, so the link is there to be hit.
    static void click(AIChatWebModel &model)
    {
        // The engine's own widget takes the input, once the page has drawn.
        QWidget *view = model.web()->findChild<QWidget *>();
        QVERIFY(view);
        // The focus proxy may not exist yet when the view is first shown, hence the retry instead
        // of a single check.
        QTRY_VERIFY(view->focusProxy());
        // The point (50, 50) falls inside the 300 by 200 link that linkPage() puts in the top left
        // corner of a body without margin.
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    }

    static QStringList slugs(AIChatWebModel &model)
    {
        QStringList result;
        for (const WebSessionProtocol::GPTModel &gpt : model.protocol().gptModels())
            result.append(gpt.slug);
        return result;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }

    void init()
    {
        m_fake.reset();
        m_openai.reset();
        // The built-in address points at the fake, so falling back to it shows up as a request for
        // /chat/builtin.
        m_openai.settings->setValue(AIOpenAiConfig::builtInChatUrlKey, at("127.0.0.1", "/chat/builtin"));
    }

    void cleanup() { m_openai.clear(); }

    void theStoredAllowedAddressLoads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        // The null string keeps the setting from being written at all, which differs from storing
        // an empty one.
        QTest::newRow("nothing stored") << QString() << "/chat/builtin";
        QTest::newRow("stored") << "http://127.0.0.1:%1/chat/stored"
                                << "/chat/stored";
        QTest::newRow("not https") << "http://example.com:%1/chat/stored"
                                   << "/chat/builtin";
        // With port 8080 this stores "::8080", which also falls back to the built-in address.
        QTest::newRow("not an address") << "::%1"
                                        << "/chat/builtin";
    }

    void theStoredAllowedAddressLoads()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        if (!stored.isEmpty())
            m_openai.settings->setValue(AIOpenAiConfig::chatUrlKey, stored.arg(port()));
        servePage(loaded, QStringLiteral("<!doctype html><title>chat</title>"));
        makeConfig(QString()); // the default script: the page is not usable
        AIChatWebModel model(*m_openai.config, *m_openai.queue);
        // Waiting for the unavailable status also waits for the page to have loaded, so the
        // request count that follows is final for this load.
        QTRY_COMPARE(model.protocol().availableStatus(), WebSessionProtocol::WebAPIAvailable::unavailable);
        QCOMPARE(m_fake.requestsTo(loaded).size(), 1);
        QVERIFY(model.protocol().gptModels().isEmpty());
    }

    void aLoadSettlesAndASecondLoadIsIgnored()
    {
        // The answer is held for 500 ms, so the second load request below arrives while the first
        // is still running.
        m_openai.settings->setValue(AIOpenAiConfig::chatUrlKey, at("127.0.0.1", "/chat/slow"));
        servePage(QStringLiteral("/chat/slow"), QStringLiteral("<!doctype html><title>chat</title>"), 500);
        makeConfig(QString::fromLatin1(kScript));
        AIChatWebModel model(*m_openai.config, *m_openai.queue);
        QList<AIChatWebModel::LoadState> states;
        // Connecting after construction still catches the loading state, because the list compared
        // below starts with it. The load therefore announces itself only once the constructor has
        // returned.
        connect(&model, &AIChatWebModel::loadStateChanged, this, [&](AIChatWebModel::LoadState state) {
            states.append(state);
            if (state == AIChatWebModel::LoadState::loading)
                model.loadChatPage(); // a load runs: nothing happens
        });
        // Success is a passing state that gives way to none. The check polls, so success has to
        // last long enough to be seen.
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::success);
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::none);
        // Once the load has settled there is no progress value at all, rather than a full one.
        QVERIFY(!model.estimatedProgress());
        QCOMPARE(states, (QList<AIChatWebModel::LoadState>{AIChatWebModel::LoadState::loading,
                                                           AIChatWebModel::LoadState::success,
                                                           AIChatWebModel::LoadState::none}));
        // One request shows that the nested loadChatPage() call started nothing; a restarted load
        // would have asked for the page twice.
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/chat/slow")).size(), 1);
        // The page's own script reported, and answered the call for models.
        QTRY_COMPARE(slugs(model), QStringList{"127.0.0.1:" + port() + "/chat/slow"});
        QCOMPARE(model.protocol().availableStatus(), WebSessionProtocol::WebAPIAvailable::available);
        // Asked again once the document is complete: the viewport element was added at its end.
        model.chatGetModels();
        // The script looks for the viewport element each time it is asked, so an early answer may
        // say 'none' while this later one says 'viewport'.
        QTRY_COMPARE(model.protocol().gptModels().value(0).title, QStringLiteral("viewport"));
    }

    void aFailedLoadIsReportedAndNotRetried()
    {
        // Nothing is expected to listen on port 1, so the connection itself fails and no page has
        // to be served.
        m_openai.settings->setValue(AIOpenAiConfig::chatUrlKey, QStringLiteral("http://127.0.0.1:1/chat"));
        makeConfig(QString());
        QStringList events;
        // Registered before the model exists so that its first event is caught, and removed before
        // the local list it appends to goes out of scope.
        const int observer = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
        AIChatWebModel model(*m_openai.config, *m_openai.queue);
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::error);
        QVERIFY(!model.loadError().isEmpty());
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::none);
        AnalyticsSink::instance().removeObserver(observer);
        // Counted after the state has gone from error back to none, so a retry made within that
        // time would raise the count above one.
        QCOMPARE(events.count(QStringLiteral("Network_webApi_error")), 1);
        QVERIFY(!model.isLoading());
    }

    void onlyTheChatOriginsMainFrameSpeaksAndNewWindowsOpenInPlace()
    {
        // The frame's host differs from its parent's, and its report travels as an image request
        // because the bridge is not there to carry it.
        const QString frame = at("localhost", "/frame");
        // The frame tells the fake what it can see of the route's scripts and the bridge.
        servePage(
            QStringLiteral("/frame"),
            QStringLiteral("<!doctype html><script>new Image().src = 'http://127.0.0.1:%1/mark?frame='"
                           " + [typeof window.getModels, typeof window.webkit, typeof window.qt].join(',');"
                           "</script>")
                .arg(port()));
        servePage(QStringLiteral("/chat/a"),
                  linkPage(at("127.0.0.1", "/chat/b"), QStringLiteral("_blank"),
                           QStringLiteral("<iframe src='%1'></iframe>").arg(frame)));
        servePage(QStringLiteral("/chat/b"), linkPage(at("localhost", "/chat/c"), QString()));
        servePage(QStringLiteral("/chat/c"), linkPage(at("127.0.0.1", "/chat/d"), QString()));
        servePage(QStringLiteral("/chat/d"), QStringLiteral("<!doctype html><title>d</title>"));
        m_openai.settings->setValue(AIOpenAiConfig::chatUrlKey, at("127.0.0.1", "/chat/a"));
        makeConfig(QString::fromLatin1(kScript));

        AIChatWebModel model(*m_openai.config, *m_openai.queue);
        QWidget window;
        window.resize(400, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(model.web());
        window.show();
        QStringList seen;
        // Records every change and not just the final list, so an answer from page c would show
        // here even if page d replaced it a moment later.
        connect(&model.protocol(), &WebSessionProtocol::gptModelsChanged, this,
                [&] { seen.append(slugs(model)); });
        const QString origin = "127.0.0.1:" + port();

        QTRY_COMPARE(slugs(model), QStringList{origin + "/chat/a"});
        QTRY_COMPARE(m_fake.requestsTo(QStringLiteral("/mark")).size(), 1);
        const QJsonObject mark = m_fake.requestsTo(QStringLiteral("/mark")).first();
        // One word for each of getModels, webkit and qt: the frame has neither the route's script
        // nor a bridge object.
        QCOMPARE(mark.value("query").toObject().value("frame").toString(),
                 QStringLiteral("undefined,undefined,undefined"));

        // A link for a new window loads in place, and the new document runs the scripts again.
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::none);
        // The previous load has returned to none, so the next models and requests belong to this
        // click.
        click(model);
        QTRY_COMPARE(slugs(model), QStringList{origin + "/chat/b"});
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/chat/b")).size(), 1);

        // Another origin's page runs the scripts too, but does not speak for the route.
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::none);
        click(model);
        // Page c leaves the models unchanged, so its arrival can only be seen from the request the
        // fake received.
        QTRY_COMPARE(m_fake.requestsTo(QStringLiteral("/chat/c")).size(), 1);
        QTRY_COMPARE(model.loadState(), AIChatWebModel::LoadState::none);
        // The click has an effect only if page c is the one displayed, since its link is the one
        // that leads to d.
        click(model);
        QTRY_COMPARE(slugs(model), QStringList{origin + "/chat/d"});
        QCOMPARE(seen, (QStringList{origin + "/chat/a", origin + "/chat/b", origin + "/chat/d"}));
    }
};

QTEST_MAIN(tst_AIChatWebModel)
#include "tst_AIChatWebModel.moc"
