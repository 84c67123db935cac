/*
 * Runs one web page and its view, and reports load state and progress. load() starts the page and
 * a timeout; engine signals then move the state to Loading and on to Success or Error, and a short
 * timer puts it back to None. In the desktop form the page also has the program's scheme and a web
 * channel: its messages pass from the channel through onPageMessage() to the installed handler,
 * and callChatBridge() sends scripts back. The mobile form has neither scheme nor channel.
 * registerSchemes() must come before any of this.
 */
#include "ViewTool/WebModel.h"

#include "ViewTool/PageAddress.h"
#include "ViewTool/PageChannel.h"
#include "ViewTool/SchemeHandleModal.h"
#include "ViewTool/WebEngineSwitches.h"
#include "ViewTool/WebPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcWebModel, "orbel.page.model")

namespace {

constexpr int loadStateResetMs = 500;
constexpr int progressResetMs = 350;

// Qt WebChannel's client script, shipped inside the Qt WebChannel library.
QWebEngineScript webChannelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("qwebchannel"));
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    // Running at document creation puts QWebChannel in place before the page's own scripts, and
    // the main world is the one they run in.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

void WebModel::registerSchemes()
{
    // The engine takes custom schemes only before it starts, so this has to run ahead of any web
    // engine object.
    QWebEngineUrlScheme scheme(PageAddress::scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    scheme.setDefaultPort(PageAddress::unusedDefaultPort);
    // SecureScheme has the engine treat the pages like https ones; CorsEnabled lets the scheme
    // take part in cross-origin requests.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    WebEngineSwitches::apply();
}

QString WebModel::desktopUserAgent()
{
    return QStringLiteral(
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
        "Version/17.0 Safari/605.1.15");
}

QString WebModel::mobileUserAgent()
{
    return QStringLiteral(
        "Mozilla/5.0 (iPhone; CPU iPhone OS 13_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
        "Gecko) CriOS/109.0.0.0 Mobile/15E148 Safari/604.1");
}

QWebEngineProfile *WebModel::sharedProfile(bool mobileAgent)
{
    // Two profiles keep the cookies of the two kinds of page apart. The application owns them, so
    // QPointer notices when they are gone instead of leaving a stale address.
    static QPointer<QWebEngineProfile> pages;
    static QPointer<QWebEngineProfile> signIn;
    QPointer<QWebEngineProfile> &profile = mobileAgent ? signIn : pages;
    if (!profile) {
        // Off the record: the pages keep nothing on disk; the image cache is the program's own.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setHttpUserAgent(mobileAgent ? mobileUserAgent() : desktopUserAgent());
        // Pages with the mobile agent get no handler for the program's scheme.
        if (!mobileAgent)
            profile->installUrlSchemeHandler(PageAddress::scheme, new SchemeHandleModal(profile));
    }
    return profile;
}

WebModel::WebModel(QObject *parent)
    : WebModel(false, parent)
{}

WebModel::WebModel(bool mobileAgent, QObject *parent)
    : QObject(parent)
{
    m_page = new WebPage(sharedProfile(mobileAgent), !mobileAgent, this);
    m_page->setBackgroundColor(Qt::transparent);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    if (!mobileAgent) {
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
        m_channel = new PageChannel(this);
        auto *channel = new QWebChannel(this);
        // The page looks the object up by this name, so both sides must use the same one.
        channel->registerObject(QLatin1String(toNativeFuncName), m_channel);
        m_page->setWebChannel(channel);
        m_page->scripts().insert(webChannelScript());
        connect(m_channel, &PageChannel::messagePosted, this, &WebModel::onPageMessage);
    }

    // Made without a parent, so the destructor has to delete it.
    m_web = new QWebEngineView();
    m_web->setPage(m_page);
    m_web->setContextMenuPolicy(Qt::NoContextMenu);

    m_loadTimeout.setSingleShot(true);
    m_loadStateReset.setSingleShot(true);
    m_loadStateReset.setInterval(loadStateResetMs);
    m_progressReset.setSingleShot(true);
    m_progressReset.setInterval(progressResetMs);
    connect(&m_loadStateReset, &QTimer::timeout, this, [this] { setLoadState(LoadState::None); });
    connect(&m_progressReset, &QTimer::timeout, this, [this] {
        m_estimatedProgress = 0;
        Q_EMIT estimatedProgressChanged(0);
    });
    connect(&m_loadTimeout, &QTimer::timeout, this, [this] {
        // A load that has already ended, or not yet begun, needs no timeout report.
        if (m_loadState != LoadState::Loading)
            return;
        qCWarning(lcWebModel) << "page load timed out";
        m_page->triggerAction(QWebEnginePage::Stop);
        finishLoad(LoadState::Error, tr("The request timed out."));
    });

    connect(m_page, &QWebEnginePage::loadProgress, this, &WebModel::onProgress);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_pageProgress = 0;
            setLoadState(LoadState::Loading);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            finishLoad(LoadState::Success);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            qCWarning(lcWebModel) << "page load failed:" << info.errorCode() << info.errorString();
            finishLoad(LoadState::Error, info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A cancelled load changes nothing (a timeout has already been reported).
            m_loadTimeout.stop();
            break;
        }
    });
}

// The page, a child of the model, is deleted after the view that shows it.
WebModel::~WebModel()
{
    delete m_web; // whichever view shows it, the web view is the model's
}

QWebEngineView *WebModel::web() const
{
    return m_web;
}

void WebModel::load(const QUrl &url, int timeoutMs)
{
    m_page->load(url);
    // Counts from this call, not from the engine's start signal; a second load() restarts it.
    m_loadTimeout.start(timeoutMs);
}

void WebModel::setOperatePageMessage(std::function<void(const PageMessage &)> handler)
{
    m_operatePageMessage = std::move(handler);
}

void WebModel::callChatBridge(const ChatBridgeCall &call)
{
    // "initCookie" carries the sign-in token: only our own page may have it.
    if (call.name() == ChatBridgeCall::Name::InitCookie && !PageAddress::isOwnPage(m_page->url())) {
        qCWarning(lcWebModel) << "withheld the image sign-in from a page that is not ours";
        return;
    }
    // The main world is the one the page's own scripts run in; from another world the script would
    // not see their globals.
    m_page->runJavaScript(call.script(), QWebEngineScript::MainWorld);
}

void WebModel::setLoadState(LoadState state, const QString &error)
{
    // Repeated states are dropped, but each Error is passed on, since its message may differ.
    if (state != LoadState::Error && m_loadState == state)
        return;
    m_loadState = state;
    m_loadError = error;
    // State and message are stored before the signal, so slots already find the new values.
    Q_EMIT loadStateChanged(state);
}

void WebModel::finishLoad(LoadState state, const QString &error)
{
    m_loadTimeout.stop();
    setLoadState(state, error);
    // The timer sets None 500 ms later, so Success and Error show only briefly.
    m_loadStateReset.start();
}

void WebModel::onProgress(int percent)
{
    m_pageProgress = percent;
    m_estimatedProgress = percent / 100.0;
    Q_EMIT estimatedProgressChanged(m_estimatedProgress);
    // 42 percent gives 0.42. At 100 the value stays full for 350 ms and then returns to 0; a lower
    // percentage in the meantime cancels that, so the progress of a new load is not zeroed.
    if (percent >= 100)
        m_progressReset.start();
    else
        m_progressReset.stop();
}

void WebModel::onPageMessage(const QJsonValue &body)
{
    // Only our own page may act; whatever else is loaded in the view is ignored.
    if (!PageAddress::isOwnPage(m_page->url())) {
        qCWarning(lcWebModel) << "ignored a page message from outside the page";
        return;
    }
    const std::optional<PageMessage> message = PageMessage::fromBody(body);
    if (!message) {
        qCDebug(lcWebModel) << "ignored an unknown page message";
        return;
    }
    // Without an installed handler the message is dropped.
    if (m_operatePageMessage)
        m_operatePageMessage(*message);
}
