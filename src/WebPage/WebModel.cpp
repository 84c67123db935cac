#include "WebPage/WebModel.h"

#include "WebPage/EnginePage.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebEngineHost.h"
#include "WebPage/WebEngineLoader.h"
#include "WebPage/WebPage.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWebModel, "orbel.page.model")

namespace {

constexpr int loadStateResetMs = 500;
constexpr int progressResetMs = 350;

// How far the view's bottom is from the end of the page (the transcript ends at the newest message).
const char *const kScrollFromBottom =
    "(() => { const s = document.scrollingElement;"
    " return s ? Math.max(0, s.scrollHeight - s.scrollTop - s.clientHeight) : 0; })()";

// Puts the view back at that distance while the page's content comes in, until the user scrolls or types.
const char *const kRestoreFromBottom =
    "(() => { const s = document.scrollingElement; if (!s) return;"
    " const place = () => { s.scrollTop = s.scrollHeight - s.clientHeight - %1; };"
    " const watch = new ResizeObserver(place); watch.observe(document.body); place();"
    " const stop = () => watch.disconnect();"
    " for (const name of ['wheel', 'keydown', 'mousedown', 'touchstart'])"
    "   addEventListener(name, stop, {once: true, capture: true});"
    " setTimeout(stop, 10000); })()";

} // namespace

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

WebModel::WebModel(QObject *parent)
    : WebModel(false, parent)
{}

WebModel::WebModel(bool mobileAgent, QObject *parent)
    : QObject(parent)
    , m_mobileAgent(mobileAgent)
{
    m_web = new QWidget();
    m_web->setObjectName(QStringLiteral("webView"));
    auto *layout = new QVBoxLayout(m_web);
    layout->setContentsMargins(0, 0, 0, 0);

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
    m_discard.setSingleShot(true);
    m_discard.setInterval(discardAfterHiddenMs);
    connect(&m_discard, &QTimer::timeout, this, &WebModel::discardHiddenPage);
    if (!m_mobileAgent)
        m_web->installEventFilter(this); // a sign-in page keeps what the user typed, however long hidden
    connect(&m_loadTimeout, &QTimer::timeout, this, [this] {
        if (m_loadState != LoadState::Loading)
            return;
        qCWarning(lcWebModel) << "page load timed out";
        m_page->stop();
        finishLoad(LoadState::Error, tr("The request timed out."));
    });
}

WebModel::~WebModel()
{
    m_page.reset();
    delete m_web; // whichever view shows it, the widget is the model's
}

QWidget *WebModel::web() const
{
    return m_web;
}

QUrl WebModel::url() const
{
    if (!m_page)
        return {};
    return m_page->requestedUrl().isEmpty() ? m_page->url() : m_page->requestedUrl();
}

bool WebModel::makePage()
{
    if (m_page)
        return true;
    QString error;
    WebEngineHost *engine = WebEngineLoader::engine(&error);
    if (!engine) {
        finishLoad(LoadState::Error, tr("The page cannot be shown: %1").arg(error));
        return false;
    }
    const bool confined = !m_mobileAgent;
    EnginePageHandlers handlers;
    handlers.loadChanged = [this](EnginePageHandlers::Load load, const QString &loadError) {
        switch (load) {
        case EnginePageHandlers::Load::Started:
            m_pageProgress = 0;
            setLoadState(LoadState::Loading);
            break;
        case EnginePageHandlers::Load::Succeeded:
            finishLoad(LoadState::Success);
            restoreScrollPlace();
            break;
        case EnginePageHandlers::Load::Failed:
            qCWarning(lcWebModel) << "page load failed:" << loadError;
            finishLoad(LoadState::Error, loadError);
            break;
        case EnginePageHandlers::Load::Stopped:
            // A cancelled load changes nothing (a timeout has already been reported).
            m_loadTimeout.stop();
            break;
        }
    };
    handlers.loadProgress = [this](int percent) { onProgress(percent); };
    handlers.messagePosted = [this](const QJsonValue &body) { onPageMessage(body); };
    handlers.acceptNavigation = [confined](const QUrl &target, bool isMainFrame) {
        return WebPage::acceptsNavigation(target, isMainFrame, confined);
    };
    // What a new window would show loads in this page instead, when the page may go there.
    handlers.newWindowRequested = [this, confined](const QUrl &target) {
        if (WebPage::acceptsNavigation(target, true, confined))
            load(target);
    };
    m_page = engine->createPage(m_mobileAgent ? EnginePage::Kind::SignIn : EnginePage::Kind::Program, m_web,
                                std::move(handlers));
    m_web->layout()->addWidget(m_page->view());
    for (const auto &[name, source] : std::as_const(m_documentScripts))
        m_page->addUserScript(name, source, EnginePage::ScriptTime::DocumentCreation);
    return true;
}

void WebModel::load(const QUrl &url, int timeoutMs)
{
    if (!makePage())
        return;
    // The new document defines its bridge and says so with its own "init". (A navigation the page refuses
    // also reports a start, and leaves the ready page as it was.)
    m_pageReady = false;
    m_page->load(url);
    // Started from now on, not from the engine's report of it: a view made before that report comes must not
    // load the page again, which would start its navigation over.
    m_loadRequested = true;
    m_loadTimeout.start(timeoutMs);
    // A page loaded ahead of its window that never comes is given back like a hidden one.
    if (!m_mobileAgent && !m_web->isVisible())
        m_discard.start();
}

void WebModel::addDocumentScript(const QString &name, const QString &source)
{
    m_documentScripts.append({name, source});
    if (m_page)
        m_page->addUserScript(name, source, EnginePage::ScriptTime::DocumentCreation);
}

void WebModel::setOperatePageMessage(std::function<void(const PageMessage &)> handler)
{
    m_operatePageMessage = std::move(handler);
    if (!m_operatePageMessage || m_waitingMessages.isEmpty())
        return;
    // What the page said before any view took it (a page loaded at start, ahead of its window) reaches
    // the first handler, on the next turn of the loop as it would have from the page.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<PageMessage> waiting = std::exchange(m_waitingMessages, {});
            for (const PageMessage &message : waiting) {
                if (m_operatePageMessage)
                    m_operatePageMessage(message);
            }
        },
        Qt::QueuedConnection);
}

void WebModel::callChatBridge(const ChatBridgeCall &call)
{
    if (!m_page)
        return;
    // Our own page says when its bridge exists; a call before that would fail in the page. A program
    // page's address is not ours yet while its first load starts, so it waits whatever it shows.
    if (!m_pageReady && (!m_mobileAgent || PageAddress::isOwnPage(m_page->url()))) {
        qCDebug(lcWebModel) << "page not ready; held back" << ChatBridgeCall::nameText(call.name());
        return;
    }
    // "initCookie" names the service's cookie address: only our own page is told it.
    if (call.name() == ChatBridgeCall::Name::InitCookie && !PageAddress::isOwnPage(m_page->url())) {
        qCWarning(lcWebModel) << "withheld the image sign-in from a page that is not ours";
        return;
    }
    m_page->runJavaScript(call.script(), nullptr);
}

void WebModel::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (m_page)
        m_page->runJavaScript(script, std::move(done));
    else if (done)
        done(QVariant());
}

bool WebModel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_web) {
        if (event->type() == QEvent::Hide && m_page) {
            m_discard.start();
        } else if (event->type() == QEvent::Show) {
            m_discard.stop();
            if (m_page && m_page->isDiscarded())
                m_page->setDiscarded(false); // loads the page again; the owner fills it on its "init"
        }
    }
    return QObject::eventFilter(watched, event);
}

void WebModel::restoreAhead()
{
    if (!m_page || !m_page->isDiscarded())
        return;
    m_page->setDiscarded(false); // the owner fills it on its "init"
    if (!m_web->isVisible())
        m_discard.start();
}

void WebModel::discardHiddenPage()
{
    if (!m_page || m_page->isDiscarded() || m_web->isVisible())
        return;
    if (m_loadState == LoadState::Loading) {
        m_discard.start(); // once the load is over
        return;
    }
    QPointer<WebModel> self(this);
    m_page->runJavaScript(QString::fromLatin1(kScrollFromBottom), [self](const QVariant &fromBottom) {
        // Shown again meanwhile: nothing to give back.
        if (!self || !self->m_page || self->m_web->isVisible())
            return;
        self->m_restoreFromBottom = fromBottom.toDouble();
        // The document goes; the one loaded when shown again says it is ready with its own "init".
        self->m_pageReady = false;
        self->m_page->setDiscarded(true);
        qCInfo(lcWebModel) << "discarded a page hidden for" << self->m_discard.interval() << "ms";
    });
}

void WebModel::restoreScrollPlace()
{
    const std::optional<double> fromBottom = std::exchange(m_restoreFromBottom, std::nullopt);
    if (!fromBottom || *fromBottom <= 0 || !m_page)
        return; // at the end already: the page keeps to its end by itself
    m_page->runJavaScript(QString::fromLatin1(kRestoreFromBottom).arg(*fromBottom), nullptr);
}

void WebModel::setLoadState(LoadState state, const QString &error)
{
    if (state != LoadState::Error && m_loadState == state)
        return;
    m_loadState = state;
    m_loadError = error;
    Q_EMIT loadStateChanged(state);
}

void WebModel::finishLoad(LoadState state, const QString &error)
{
    m_loadRequested = false;
    m_loadTimeout.stop();
    setLoadState(state, error);
    m_loadStateReset.start();
}

void WebModel::onProgress(int percent)
{
    m_pageProgress = percent;
    m_estimatedProgress = percent / 100.0;
    Q_EMIT estimatedProgressChanged(m_estimatedProgress);
    if (percent >= 100)
        m_progressReset.start();
    else
        m_progressReset.stop();
}

void WebModel::setSignInMessageHandler(const QUrl &origin, std::function<void(const QJsonValue &)> handler)
{
    m_signInOrigin = origin;
    m_signInMessage = std::move(handler);
}

void WebModel::onPageMessage(const QJsonValue &body)
{
    if (m_mobileAgent) {
        // Any page shown here could post a sign-in: only the configured origin, as our side reads the address.
        const QUrl shown = m_page ? m_page->url() : QUrl();
        const auto port = [](const QUrl &url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
        if (!m_signInMessage || m_signInOrigin.isEmpty() || shown.scheme() != m_signInOrigin.scheme() ||
            shown.host().compare(m_signInOrigin.host(), Qt::CaseInsensitive) != 0 ||
            port(shown) != port(m_signInOrigin)) {
            qCWarning(lcWebModel) << "ignored a sign-in page message from" << shown.scheme() << shown.host();
            return;
        }
        m_signInMessage(body);
        return;
    }
    // Only our own page may act; whatever else is loaded in the view is ignored.
    if (!m_page || !PageAddress::isOwnPage(m_page->url())) {
        qCWarning(lcWebModel) << "ignored a page message from outside the page";
        return;
    }
    const std::optional<PageMessage> message = PageMessage::fromBody(body);
    if (!message) {
        qCDebug(lcWebModel) << "ignored an unknown page message";
        return;
    }
    if (message->actionType() == QLatin1String("init")) {
        m_pageReady = true;
        ++m_readyCount;
        Q_EMIT pageReady();
    }
    if (m_operatePageMessage) {
        m_operatePageMessage(*message);
    } else if (m_waitingMessages.size() < maxWaitingMessages) {
        m_waitingMessages.append(*message);
    } else {
        qCDebug(lcWebModel) << "dropped a page message: no view has taken the page";
    }
}
