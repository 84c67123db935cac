#pragma once

#include "App/SafariServices.h"

#include <QUrl>

class AppContext;

// The browser extension on this desktop: the browser it is made for has no build here and no state query,
// so the state is unknown (no state, no error), a message reaches nothing and fails, and the extension's
// "settings" are a web page (the setting "BrowserExtensionPageURL", else the maker's web site) opened in the
// default browser. Answers come at once, on the calling thread.
class DesktopSafariServices : public SafariServices
{
public:
    explicit DesktopSafariServices(AppContext &context);

    // The page the settings action opens.
    QUrl extensionPageURL() const;

    void getStateOfSafariExtension(const QString &identifier, StateAnswer answer) override;
    void dispatchMessage(const QString &name, const QString &identifier, const QVariantMap &userInfo,
                         Completion completion) override;
    void showPreferencesForExtension(const QString &identifier, Completion completion) override;

private:
    AppContext &m_context;
};
