#pragma once

#include "ViewTool/ChatBridgeCall.h"
#include "ViewTool/PageMessage.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

class PageChannel;
class QWebEngineProfile;
class QWebEngineView;
class WebPage;

// Owns the web view of one of the program's pages for the whole run, so the page keeps its state while
// the views that show it come and go. Program pages are served by the page resource handler on our own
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

    explicit WebModel(QObject *parent = nullptr);
    // `mobileAgent` true: the phone user agent, no resource handler, no confinement (the sign-in page).
    explicit WebModel(bool mobileAgent, QObject *parent = nullptr);
    ~WebModel() override;

    // Registers our page scheme with the web engine and settles the engine's switches. Must run before
    // the QApplication is made.
    static void registerSchemes();

    QWebEngineView *web() const;
    WebPage *page() const { return m_page; }
    LoadState loadState() const { return m_loadState; }
    // The error text of the last failed load (while loadState is Error).
    QString loadError() const { return m_loadError; }
    double estimatedProgress() const { return m_estimatedProgress; }
    // True once a load of the current address has started (it may have finished since).
    bool hasStartedLoading() const { return m_pageProgress > 0 || m_loadState == LoadState::Loading; }

    // Loads `url` (bypassing caches); a load still running after `timeoutMs` is stopped and reported as
    // an error.
    void load(const QUrl &url, int timeoutMs = defaultLoadTimeoutMs);

    // The page's action handler, replaced by whichever view shows the page. Receives only known actions,
    // and only while the page shown is our own page.
    void setOperatePageMessage(std::function<void(const PageMessage &)> handler);

    // Evaluates one bridge call in the page; fire and forget. "initCookie" goes to our own page only.
    void callChatBridge(const ChatBridgeCall &call);

    // The shared profile of the program's pages and the one of the sign-in page.
    static QWebEngineProfile *sharedProfile(bool mobileAgent = false);

    static QString desktopUserAgent();
    static QString mobileUserAgent();

Q_SIGNALS:
    void loadStateChanged(WebModel::LoadState state);
    void estimatedProgressChanged(double progress);

private:
    void setLoadState(LoadState state, const QString &error = QString());
    void finishLoad(LoadState state, const QString &error = QString());
    void onProgress(int percent);
    void onPageMessage(const QJsonValue &body);

    QPointer<QWebEngineView> m_web;
    WebPage *m_page = nullptr;
    PageChannel *m_channel = nullptr;
    LoadState m_loadState = LoadState::None;
    QString m_loadError;
    double m_estimatedProgress = 0;
    int m_pageProgress = 0;
    QTimer m_loadTimeout;
    QTimer m_loadStateReset;
    QTimer m_progressReset;
    std::function<void(const PageMessage &)> m_operatePageMessage;
};
