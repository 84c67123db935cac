#pragma once

#include "WebPage/WebEngineHost.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;

// The web engine plugin: registers our page scheme and makes the pages. The program's pages share one
// off-the-record profile with the resource handler and the desktop agent; the sign-in page has its own
// with the phone agent and no handler, and so has the web-session route's outside page, with the desktop
// agent: neither ever reaches our scheme.
class WebEnginePlugin : public QObject, public WebEngineHost
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebEngineHost_iid)
    Q_INTERFACES(WebEngineHost)
public:
    void start(const WebEngineSettings &settings) override;
    std::unique_ptr<EnginePage> createPage(EnginePage::Kind kind, QWidget *host,
                                           EnginePageHandlers handlers) override;

private:
    QWebEngineProfile *profile(EnginePage::Kind kind);

    WebEngineSettings m_settings;
    QPointer<QWebEngineProfile> m_programProfile;
    QPointer<QWebEngineProfile> m_signInProfile;
    QPointer<QWebEngineProfile> m_webSessionProfile;
};
