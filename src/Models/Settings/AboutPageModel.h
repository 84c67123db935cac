#pragma once

#include "Service/AppConfig.h"

#include <QObject>

#include <functional>
#include <memory>

namespace AINetwork {
class ServiceRequest;
}

// The About page: the running version and whether the service names a newer one ("Check for update"). Each
// showing starts from the app-wide flag and asks the service's configuration again; a newer request
// replaces one still running, so only the latest reply counts. Main thread.
class AboutPageModel : public QObject
{
    Q_OBJECT
public:
    // `knownNewVersion`: the app-wide flag the remote configuration keeps.
    AboutPageModel(QString appVersion, std::function<bool()> knownNewVersion, QObject *parent = nullptr);
    ~AboutPageModel() override;

    QString appVersion() const { return m_appVersion; }
    bool hasNewVersion() const { return m_hasNewVersion; }

    // On every showing of the page.
    void refreshNewVersionFlag();
    // A newer local version, forced or latest, than the running one; a configuration without local version
    // information leaves the flag as it is. Versions are compared part by part; one that is not a dotted
    // number never counts as newer.
    void applyVersionCheck(const AINetwork::AppConfig::ResultModel &config);
    // "Privacy Policy" or "Terms of Service" was opened.
    static void logLink(const QString &link);

Q_SIGNALS:
    void hasNewVersionChanged(bool hasNewVersion);

private:
    void setHasNewVersion(bool hasNewVersion);

    QString m_appVersion;
    std::function<bool()> m_knownNewVersion;
    std::shared_ptr<AINetwork::ServiceRequest> m_request;
    bool m_hasNewVersion = false;
};
