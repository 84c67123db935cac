#include "WebEngine/EngineWebPage.h"

#include "WebEngine/PageChannel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcEnginePage, "orbel.page.console")

namespace {

// Qt WebChannel's client script, shipped inside the Qt WebChannel library.
QWebEngineScript webChannelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("qwebchannel"));
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Sign-in and outside pages post the way they would in a phone's or a desktop's web view
// (`window.webkit.messageHandlers.toNative.postMessage`): this shim hands it to "toNative" on the web
// channel, holding what is posted before the channel is up. Main frame only.
QWebEngineScript signInShimScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("toNativeShim"));
    script.setSourceCode(QStringLiteral(
        "(() => { let target = null; const waiting = [];"
        " new QWebChannel(qt.webChannelTransport, (channel) => {"
        "   target = channel.objects.toNative; waiting.splice(0).forEach((body) => target.postMessage(body)); });"
        " const toNative = { postMessage(body) { if (target) target.postMessage(body); else waiting.push(body); } };"
        " window.webkit = { messageHandlers: { toNative } }; })();"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Stands in for a new window: takes the first address meant for it, hands it on and goes away, so no
// second window is ever made.
class LinkCatcher : public QWebEnginePage
{
public:
    LinkCatcher(QWebEngineProfile *profile, QObject *parent, std::function<void(const QUrl &)> onUrl)
        : QWebEnginePage(profile, parent)
        , m_onUrl(std::move(onUrl))
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (m_onUrl)
            m_onUrl(url);
        m_onUrl = nullptr;
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl &)> m_onUrl;
};

} // namespace

EngineWebPage::EngineWebPage(QWebEngineProfile *profile, Kind kind, QWidget *host,
                             EnginePageHandlers handlers)
    : QWebEnginePage(profile)
    , m_handlers(std::move(handlers))
{
    setBackgroundColor(Qt::transparent);
    QWebEngineSettings *options = settings();
    options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    if (kind == Kind::Program)
        options->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    // Both kinds post on "toNative"; the owner judges who may (a sign-in page only from its own origin).
    auto *toNative = new PageChannel(this);
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("toNative"), toNative);
    setWebChannel(channel);
    scripts().insert(webChannelScript());
    if (kind != Kind::Program)
        scripts().insert(signInShimScript());
    connect(toNative, &PageChannel::messagePosted, this, [this](const QJsonValue &body) {
        if (m_handlers.messagePosted)
            m_handlers.messagePosted(body);
    });

    m_view = new QWebEngineView(host);
    m_view->setPage(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);

    connect(this, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (m_handlers.loadProgress)
            m_handlers.loadProgress(percent);
    });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (!m_handlers.loadChanged)
            return;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_handlers.loadChanged(EnginePageHandlers::Load::Started, QString());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_handlers.loadChanged(EnginePageHandlers::Load::Succeeded, QString());
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            m_handlers.loadChanged(EnginePageHandlers::Load::Failed, info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            m_handlers.loadChanged(EnginePageHandlers::Load::Stopped, QString());
            break;
        }
    });
}

EngineWebPage::~EngineWebPage()
{
    // The owner goes first: nothing reaches it from here on.
    m_handlers = EnginePageHandlers();
    delete m_view;
}

QWidget *EngineWebPage::view() const
{
    return m_view;
}

void EngineWebPage::load(const QUrl &url)
{
    QWebEnginePage::load(url);
}

void EngineWebPage::stop()
{
    triggerAction(QWebEnginePage::Stop);
}

QUrl EngineWebPage::url() const
{
    return QWebEnginePage::url();
}

QUrl EngineWebPage::requestedUrl() const
{
    return QWebEnginePage::requestedUrl();
}

void EngineWebPage::addUserScript(const QString &name, const QString &source, ScriptTime time)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(time == ScriptTime::DocumentCreation ? QWebEngineScript::DocumentCreation
                                                                  : QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script); // the page's own collection: no other page of the profile runs it
}

void EngineWebPage::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (done)
        QWebEnginePage::runJavaScript(script, QWebEngineScript::MainWorld, std::move(done));
    else
        QWebEnginePage::runJavaScript(script, QWebEngineScript::MainWorld);
}

void EngineWebPage::setDiscarded(bool discarded)
{
    const LifecycleState wanted = discarded ? LifecycleState::Discarded : LifecycleState::Active;
    // The engine refuses to discard a visible page; it reloads a discarded one when it becomes active.
    if (lifecycleState() != wanted && !(discarded && m_view && m_view->isVisible()))
        setLifecycleState(wanted);
}

bool EngineWebPage::isDiscarded() const
{
    return lifecycleState() == LifecycleState::Discarded;
}

bool EngineWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return m_handlers.acceptNavigation && m_handlers.acceptNavigation(url, isMainFrame);
}

QWebEnginePage *EngineWebPage::createWindow(WebWindowType)
{
    return new LinkCatcher(profile(), this, [this](const QUrl &url) {
        if (m_handlers.newWindowRequested)
            m_handlers.newWindowRequested(url);
    });
}

void EngineWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                             int lineNumber, const QString &sourceID)
{
    // Page output may quote chat text: debug level only.
    Q_UNUSED(level)
    qCDebug(lcEnginePage).noquote() << sourceID.section(QLatin1Char('/'), -1) << lineNumber << message;
}
