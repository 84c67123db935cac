#pragma once

#include "WebPage/EnginePage.h"

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <memory>

class PageRequestHandler;
class QWidget;

// How the program sets up the web engine (once, before its first page).
struct WebEngineSettings
{
    QByteArray scheme;         // our page scheme: secure, CORS-enabled, host-and-port syntax
    int schemeDefaultPort = 0; // its registered default port
    QString desktopUserAgent;
    QString mobileUserAgent;
    PageRequestHandler *requestHandler = nullptr; // answers the program pages' requests on the scheme
};

// The web engine plugin's entry: everything that touches the engine lives behind it, so the program
// maps the engine only when its first page is made (`WebEngineLoader`).
class WebEngineHost
{
public:
    virtual ~WebEngineHost() = default;

    // Registers the scheme and keeps the settings; before any page.
    virtual void start(const WebEngineSettings &settings) = 0;
    // A page of `kind` whose web view fills `host`. Program pages share one profile; sign-in pages and
    // web-session pages each have one of their own.
    virtual std::unique_ptr<EnginePage> createPage(EnginePage::Kind kind, QWidget *host,
                                                   EnginePageHandlers handlers) = 0;
};

#define WebEngineHost_iid "orbel.WebEngineHost/1"
Q_DECLARE_INTERFACE(WebEngineHost, WebEngineHost_iid)
