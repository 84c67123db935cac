#pragma once

#include <QUrl>
#include <QWebEnginePage>

// A page of the program that stays on its own origin: its main frame never navigates elsewhere and it
// opens no windows. Links leave the page only as the page's "clickLink" action, which its owner opens in
// the system browser when isOpenableLink() allows it.
class WebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // `confined` false makes an ordinary page (the service's sign-in page).
    WebPage(QWebEngineProfile *profile, bool confined, QObject *parent = nullptr);

    // http, https and mailto addresses only.
    static bool isOpenableLink(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    bool m_confined;
};
