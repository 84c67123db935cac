/*
 * Runs the chat service's page and turns engine reports and page messages into state. The
 * constructor reads the scripts on the queue, then setUp() makes the page on the main thread and
 * starts the first load. Loads report through onLoad(), which sets the load state and has
 * settleLater() return it to none after a success or failure. Page messages pass an origin check
 * in onMessage() before they reach the protocol, which can call back to ask for models or reload
 * the chat page.
 */
#include "WebPage/WebSession/AIChatWebModel.h"

#include "Core/Chat/WebSession/AIOpenAiConfig.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/SerialQueue.h"
#include "WebPage/WebEngineHost.h"
#include "WebPage/WebEngineLoader.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWebSession, "orbel.page.websession")

namespace {

// Added at the end of every main-frame document.
const char *const kViewport =
    "(() => { const head = document.getElementsByTagName('head')[0]; if (!head) return;"
    " const meta = document.createElement('meta'); meta.name = 'viewport';"
    " meta.content = 'width=device-width'; head.appendChild(meta); })();";

// The engine reports no error of an evaluated script: an exception comes back as a value instead.
const char *const kGetModels = "try { getModels(); null } catch (e) { 'EXC:' + e }";

// An unset port counts as the scheme's default, so https without a port equals https with port
// 443. An empty `a`, as when there is no page, matches nothing.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto port = [](const QUrl &url) {
        return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return !a.isEmpty() && a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           port(a) == port(b);
}

} // namespace

AIChatWebModel::AIChatWebModel(AIOpenAiConfig &config, SerialQueue &queue, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_protocol({[this] { chatGetModels(); }, [this] { loadChatPage(); }})
{
    m_web = new QWidget();
    m_web->setObjectName(QStringLiteral("webSessionView"));
    m_web->resize(400, 800);
    auto *layout = new QVBoxLayout(m_web);
    layout->setContentsMargins(0, 0, 0, 0);

    m_loadTimeout.setSingleShot(true);
    connect(&m_loadTimeout, &QTimer::timeout, this, [this] {
        if (!m_loading || !m_page)
            return;
        // If stop() makes the engine report Stopped, that leaves the load state alone, so the
        // failure reported next is what observers see.
        m_page->stop();
        // The same texts as the program's other pages.
        onLoad(EnginePageHandlers::Load::Failed,
               QCoreApplication::translate("WebModel", "The request timed out."));
    });

    // The scripts may come from disk: read them where the configuration rebuilds them.
    QPointer<AIChatWebModel> self(this);
    // The queued work uses the configuration directly, so it must outlive that work. `self` is
    // tested only back on the main thread, and the call is posted to the application object
    // because this model may be gone by then.
    AIOpenAiConfig *source = &m_config;
    queue.post([self, source] {
        const QStringList scripts = source->parameters();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, scripts] {
            if (self)
                self->setUp(scripts);
        });
    });
}

AIChatWebModel::~AIChatWebModel()
{
    // The page goes first, while the widget whose layout holds its view still exists; its handlers
    // also capture `this`.
    m_page.reset();
    delete m_web;
}

QWidget *AIChatWebModel::web() const
{
    return m_web;
}

bool AIChatWebModel::allows(const QUrl &url) const
{
    return url == QUrl(QStringLiteral("about:blank")) || m_config.policy().allows(url);
}

QUrl AIChatWebModel::chatUrl() const
{
    // A stored address that fails strict parsing or the policy is logged and passed over; having
    // none stored leads to the built-in one without a warning.
    if (const std::optional<QString> stored = m_config.chatUrl()) {
        const QUrl url(*stored, QUrl::StrictMode);
        if (url.isValid() && m_config.policy().allows(url))
            return url;
        qCWarning(lcWebSession)
            << "the stored chat address is not an https address; loading the built-in one";
    }
    return QUrl(m_config.builtInChatUrl(), QUrl::StrictMode);
}

void AIChatWebModel::setUp(const QStringList &scripts)
{
    QString error;
    WebEngineHost *engine = WebEngineLoader::engine(&error);
    // Without an engine `m_page` stays null, so later loads and model requests do nothing.
    // settleLater() is not called here, so the error state stays.
    if (!engine) {
        m_loadError = QCoreApplication::translate("WebModel", "The page cannot be shown: %1").arg(error);
        setLoadState(LoadState::error);
        return;
    }
    EnginePageHandlers handlers;
    handlers.loadChanged = [this](EnginePageHandlers::Load load, const QString &loadError) {
        onLoad(load, loadError);
    };
    handlers.loadProgress = [this](int percent) {
        m_estimatedProgress = percent / 100.0;
        Q_EMIT estimatedProgressChanged();
    };
    handlers.messagePosted = [this](const QJsonValue &body) { onMessage(body); };
    handlers.acceptNavigation = [this](const QUrl &url, bool) { return allows(url); };
    // A link or script that asks for a new window loads here instead.
    handlers.newWindowRequested = [this](const QUrl &url) {
        // The handlers are handed over before `m_page` is assigned, hence the null test.
        if (m_page && allows(url))
            m_page->load(url);
    };
    m_page = engine->createPage(EnginePage::Kind::WebSession, m_web, std::move(handlers));
    m_web->layout()->addWidget(m_page->view());
    for (qsizetype i = 0; i < scripts.size(); ++i)
        m_page->addUserScript(QStringLiteral("webSession%1").arg(i), scripts.at(i),
                              EnginePage::ScriptTime::DocumentCreation);
    m_page->addUserScript(QStringLiteral("viewport"), QString::fromLatin1(kViewport),
                          EnginePage::ScriptTime::DocumentReady);
    // Comes after the scripts are added, so the first document already gets them.
    loadChatPage();
}

void AIChatWebModel::loadChatPage()
{
    if (!m_page || m_loading)
        return;
    const QUrl url = chatUrl();
    // Set before the load, so messages are judged against the new address. This is the address
    // asked for: after a redirect to another host, the page's messages are ignored.
    m_chatOrigin = url;
    // Set here and not only on Started, so a second call before the engine's report does not start
    // the load over.
    m_loading = true;
    m_page->load(url);
    m_loadTimeout.start(loadTimeoutMs);
}

void AIChatWebModel::chatGetModels()
{
    if (!m_page)
        return;
    // A normal run evaluates to null, which reads as an empty string; a missing function comes
    // back as text beginning "EXC:ReferenceError". The callback captures nothing, so it may arrive
    // after this model is gone.
    m_page->runJavaScript(QString::fromLatin1(kGetModels), [](const QVariant &result) {
        // An exception in the page is the ignored failure; any other is not reported by the engine.
        if (result.toString().startsWith(QLatin1String("EXC:")))
            qCDebug(lcWebSession) << "getModels() raised in the page";
    });
}

void AIChatWebModel::onLoad(EnginePageHandlers::Load load, const QString &error)
{
    switch (load) {
    case EnginePageHandlers::Load::Started:
        // Navigations the page starts itself arrive here too, and hold off loadChatPage() until
        // they end.
        m_loading = true;
        m_loadError.clear();
        setLoadState(LoadState::loading);
        break;
    case EnginePageHandlers::Load::Succeeded:
        m_loading = false;
        m_loadTimeout.stop();
        m_loadError.clear();
        setLoadState(LoadState::success);
        settleLater();
        break;
    case EnginePageHandlers::Load::Failed:
        m_loading = false;
        m_loadTimeout.stop();
        m_loadError = error;
        // A failure clears the progress at once; after a success it stays until settleLater()
        // clears it.
        m_estimatedProgress.reset();
        Q_EMIT estimatedProgressChanged();
        setLoadState(LoadState::error);
        Analytics::log(GAEvent::Network_webApi_error, QVariantMap{{QStringLiteral("error"), error}});
        settleLater();
        break;
    case EnginePageHandlers::Load::Stopped:
        // Only the running flag and the timer are cleared, so a Stopped that follows a timeout
        // cannot overwrite its error.
        m_loading = false;
        m_loadTimeout.stop();
        break;
    }
}

void AIChatWebModel::settleLater()
{
    QTimer::singleShot(settleMs, this, [this] {
        // For example, a load begun 300 ms after a success and still running at 500 ms keeps its
        // loading state.
        if (m_loading)
            return; // a new load keeps its own state
        if (m_loadState == LoadState::success && m_estimatedProgress) {
            m_estimatedProgress.reset();
            Q_EMIT estimatedProgressChanged();
        }
        // An error also returns to none, but its text stays in `m_loadError` until the next load
        // starts.
        setLoadState(LoadState::none);
    });
}

void AIChatWebModel::onMessage(const QJsonValue &body)
{
    // Whatever else the view was led to may post too: only the chat page's origin speaks for the route.
    const QUrl shown = m_page ? m_page->url() : QUrl();
    if (!sameOrigin(shown, m_chatOrigin)) {
        qCWarning(lcWebSession) << "ignored a message from" << shown.scheme() << shown.host();
        return;
    }
    m_protocol.handle(body);
}

void AIChatWebModel::setLoadState(LoadState state)
{
    // Repeating a state emits nothing. Callers set `m_loadError` before calling, so a listener
    // reading it on the signal finds the matching text.
    if (m_loadState == state)
        return;
    m_loadState = state;
    Q_EMIT loadStateChanged(state);
}
