/*
 * Sets up the web engine and makes its pages. start() has to come first, before the engine is in
 * use, as it fixes the rendering and the scheme for the whole process. createPage() then takes the
 * profile for the page's kind, which is made on first use and shared by later pages of that kind,
 * along with its cookies.
 */
#include "WebEngine/WebEnginePlugin.h"

#include "WebEngine/EngineSchemeHandler.h"
#include "WebEngine/EngineWebPage.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

void WebEnginePlugin::start(const WebEngineSettings &settings)
{
    // Kept because the profiles are made later and read their user agents and handler from it.
    m_settings = settings;
    // Text pages: rendered and composited in software, no GPU (see Platform/X11/SoftwareRendering.h).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QWebEngineUrlScheme scheme(settings.scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    scheme.setDefaultPort(settings.schemeDefaultPort);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    // Qt accepts a scheme only before the web engine is initialised, so its syntax, port and flags
    // are complete by this call.
    QWebEngineUrlScheme::registerScheme(scheme);
}

QWebEngineProfile *WebEnginePlugin::profile(EnginePage::Kind kind)
{
    const bool program = kind == EnginePage::Kind::Program;
    // A reference to the member, so the assignment below fills the slot that the next call finds.
    QPointer<QWebEngineProfile> &profile = program                            ? m_programProfile
                                           : kind == EnginePage::Kind::SignIn ? m_signInProfile
                                                                              : m_webSessionProfile;
    if (!profile) {
        // Off the record: the pages keep nothing on disk; the image cache is the program's own.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setHttpUserAgent(kind == EnginePage::Kind::SignIn ? m_settings.mobileUserAgent
                                                                   : m_settings.desktopUserAgent);
        // Only program pages get the handler; the other two profiles have none for this scheme.
        if (program && m_settings.requestHandler)
            profile->installUrlSchemeHandler(m_settings.scheme,
                                             new EngineSchemeHandler(m_settings.requestHandler, profile));
    }
    return profile;
}

std::unique_ptr<EnginePage> WebEnginePlugin::createPage(EnginePage::Kind kind, QWidget *host,
                                                        EnginePageHandlers handlers)
{
    // Qt wants a page deleted before its profile, and the profile goes with the application
    // object, so the caller must release the page before then.
    return std::make_unique<EngineWebPage>(profile(kind), kind, host, std::move(handlers));
}
