#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// A page of the program that stays on its own origin: its main frame never navigates elsewhere, links
// meant to leave it (a clicked link, a new window) are handed to the system browser when they are http,
// https or mailto, and refused otherwise.
class WebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &)>;

    // `confined` false makes an ordinary page (the service's sign-in page).
    WebPage(QWebEngineProfile *profile, bool confined, QObject *parent = nullptr);

    // Where links that leave the page go; the desktop's browser unless replaced (tests).
    static void setLinkOpener(LinkOpener opener);
    static bool isOpenableLink(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    bool m_confined;
};
