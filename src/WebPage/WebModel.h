#pragma once

#include "WebPage/EnginePage.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/PageMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

// One of the program's pages for the whole run, so the page keeps its state while the views that show
// it come and go. Its view is a plain widget until the first load: the web engine is loaded and the page
// made only then (`WebEngineLoader`). Program pages are served by the page resource handler on our own
// scheme and post their actions on "toNative"; the sign-in page (mobile agent) is an ordinary web page.
class WebModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(double estimatedProgress READ estimatedProgress NOTIFY estimatedProgressChanged)
public:
    enum class LoadState { None, Loading, Success, Error };
    Q_ENUM(LoadState)

    static constexpr char toNativeFuncName[] = "toNative";
    static constexpr int defaultLoadTimeoutMs = 60000;
    // A program page hidden this long is discarded (its renderer's memory given back) and restored when
    // shown again, at the same distance from the end of the page.
    static constexpr int discardAfterHiddenMs = 120000;
    static constexpr int maxWaitingMessages = 64;

    explicit WebModel(QObject *parent = nullptr);
    // `mobileAgent` true: the phone user agent, no resource handler, no confinement (the sign-in page).
    explicit WebModel(bool mobileAgent, QObject *parent = nullptr);
    ~WebModel() override;

    // The widget that shows the page; the views put it in their layouts and hand it back (it is the
    // model's, never deleted by a view).
    QWidget *web() const;
    // True once the page exists in the web engine (after the first load).
    bool hasPage() const { return m_page != nullptr; }
    // The address shown, or the one loading.
    QUrl url() const;
    LoadState loadState() const { return m_loadState; }
    // The error text of the last failed load (while loadState is Error).
    QString loadError() const { return m_loadError; }
    double estimatedProgress() const { return m_estimatedProgress; }
    // True once a load of the current address has started (it may have finished since).
    bool hasStartedLoading() const
    {
        return m_loadRequested || m_pageProgress > 0 || m_loadState == LoadState::Loading;
    }

    // Loads `url` (bypassing caches), making the page first if needed; a load still running after
    // `timeoutMs` is stopped and reported as an error.
    void load(const QUrl &url, int timeoutMs = defaultLoadTimeoutMs);

    // The page's action handler, replaced by whichever view shows the page. Receives only known actions,
    // and only while the page shown is our own page. Messages posted while there is no handler wait for
    // the first one (at most `maxWaitingMessages`).
    void setOperatePageMessage(std::function<void(const PageMessage &)> handler);

    // Sign-in pages only (mobile agent): `handler` hears each "toNative" message body, and only while the
    // main frame's address has `origin` (scheme, host and port). Any earlier handler is replaced; none drops
    // every message.
    void setSignInMessageHandler(const QUrl &origin, std::function<void(const QJsonValue &)> handler);

    // Evaluates one bridge call in the page; fire and forget. Nothing goes to our own page before it has said
    // it is ready ("init", after each `load`): the page asks for its whole state then. "initCookie" goes to
    // our own page only.
    void callChatBridge(const ChatBridgeCall &call);
    // The loaded page defined its bridge and asked for its state.
    bool isPageReady() const { return m_pageReady; }
    // How many times a page of this model has said it is ready ("init"), whether or not a view took it.
    int readyCount() const { return m_readyCount; }
    // Runs `source` at the creation of every document of the page from now on (the page made later gets it
    // too). For the start-up benchmark's mark.
    void addDocumentScript(const QString &name, const QString &source);
    // Runs `script` in the page and hands its result to `done`; an invalid value when there is no page.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done);

    // True while the page is discarded (hidden long enough); showing the view restores it.
    bool isDiscarded() const { return m_page && m_page->isDiscarded(); }
    // Loads a discarded page again while its view is still hidden (a view about to be shown); it is discarded
    // again if the view stays hidden.
    void restoreAhead();
    // Test seam: how long the view must stay hidden before its page is discarded.
    void setDiscardAfterHiddenMs(int ms) { m_discard.setInterval(ms); }

    static QString desktopUserAgent();
    static QString mobileUserAgent();

Q_SIGNALS:
    void loadStateChanged(WebModel::LoadState state);
    void estimatedProgressChanged(double progress);
    // The page has said it is ready ("init").
    void pageReady();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool makePage();
    void discardHiddenPage();
    void restoreScrollPlace();
    void setLoadState(LoadState state, const QString &error = QString());
    void finishLoad(LoadState state, const QString &error = QString());
    void onProgress(int percent);
    void onPageMessage(const QJsonValue &body);

    bool m_mobileAgent;
    QPointer<QWidget> m_web;
    std::unique_ptr<EnginePage> m_page;
    QList<std::pair<QString, QString>> m_documentScripts; // name, source: for a page made later
    LoadState m_loadState = LoadState::None;
    QString m_loadError;
    double m_estimatedProgress = 0;
    int m_pageProgress = 0;
    bool m_pageReady = false;
    bool m_loadRequested = false; // from `load` until a load ends
    int m_readyCount = 0;
    QTimer m_loadTimeout;
    QTimer m_loadStateReset;
    QTimer m_progressReset;
    QTimer m_discard;
    // Distance of the view's bottom from the end of the page when it was discarded, until restored.
    std::optional<double> m_restoreFromBottom;
    std::function<void(const PageMessage &)> m_operatePageMessage;
    QUrl m_signInOrigin;
    std::function<void(const QJsonValue &)> m_signInMessage;
    QList<PageMessage> m_waitingMessages;
};
