#pragma once

#include "Foundation/ServiceEnvironment.h"

#include <QJsonValue>
#include <QObject>
#include <QUrl>

#include <functional>

// One opening of the web sign-in window: the page's result stored as the sign-in record, the caller told
// once (closed false after a stored result, true when the user closed the window), the window closed.
class WebSignInModel : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool closed)>;

    // The sign-in page under the web site's host: "https://<host>/login/popup?isCNMacUser=1"; a loopback http
    // site keeps its scheme and port (tests, the demo run). None without a host.
    static QUrl pageAddress(const QUrl &webSite);
    // The page this run opens: under the service's address when the environment replaces it (as every
    // request of the run goes there), else under the web site.
    static QUrl signInPage(const QUrl &webSite, const QUrl &serviceOverride = ServiceEnvironment::overrideAddress());

    WebSignInModel(Callback loginCallBack, std::function<void()> closeWindow, QObject *parent = nullptr);

    // A page message: a result that signs someone in is stored, reported and closes the window (plainly: no
    // close event, no second call). Anything else is ignored and the window stays. False when ignored.
    bool handlePageMessage(const QJsonValue &body);
    // The window's close button: the event is logged and the caller hears closed true.
    void closeButtonPressed();
    // The window is gone: nothing reaches the caller any more.
    void detach();

private:
    void report(bool closed);

    Callback m_loginCallBack;
    std::function<void()> m_closeWindow;
};
