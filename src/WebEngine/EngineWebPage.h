#pragma once

#include "WebPage/EnginePage.h"

#include <QPointer>
#include <QWebEnginePage>

class QWebEngineView;

// A page in the web engine with its web view. What it may do is its owner's to decide (the handlers);
// it never opens a window, and a program page speaks to its owner on "toNative".
class EngineWebPage : public QWebEnginePage, public EnginePage
{
    Q_OBJECT
public:
    EngineWebPage(QWebEngineProfile *profile, Kind kind, QWidget *host, EnginePageHandlers handlers);
    ~EngineWebPage() override;

    QWidget *view() const override;
    void load(const QUrl &url) override;
    void stop() override;
    QUrl url() const override;
    QUrl requestedUrl() const override;
    void addUserScript(const QString &name, const QString &source, ScriptTime time) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;
    void setDiscarded(bool discarded) override;
    bool isDiscarded() const override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    EnginePageHandlers m_handlers;
    QPointer<QWebEngineView> m_view;
};
