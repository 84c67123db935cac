/*
 * Holds the running version and one flag, set first from the app-wide function and then corrected
 * by the service's reply. m_request marks the request whose reply still counts; a reply that finds
 * another request there, or none, is dropped. The flag is changed through setHasNewVersion, which
 * signals only a real change.
 */
#include "Models/Settings/AboutPageModel.h"

#include "App/RemoteConfig/VersionNumber.h"
#include "Foundation/Log/GAEvent.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcAbout, "orbel.settings.about")

bool isNewer(const std::optional<QString> &offered, const QString &running)
{
    return offered && VersionNumber::compare(*offered, running) == 1;
}
} // namespace

AboutPageModel::AboutPageModel(QString appVersion, std::function<bool()> knownNewVersion, QObject *parent)
    : QObject(parent)
    , m_appVersion(std::move(appVersion))
    , m_knownNewVersion(std::move(knownNewVersion))
{
}

AboutPageModel::~AboutPageModel()
{
    // The local copy keeps the request alive through cancel, whatever happens to m_request
    // meanwhile.
    if (const std::shared_ptr<AINetwork::ServiceRequest> request = m_request)
        request->cancel();
}

void AboutPageModel::refreshNewVersionFlag()
{
    setHasNewVersion(m_knownNewVersion && m_knownNewVersion());
    // A late reply of an earlier showing must not override this one.
    if (const std::shared_ptr<AINetwork::ServiceRequest> earlier = std::exchange(m_request, nullptr))
        earlier->cancel();
    using Reply = AINetwork::ResultModal<AINetwork::AppConfig::ResultModel>;
    std::shared_ptr<AINetwork::ServiceRequest> request = AINetwork::appConfig();
    m_request = request;
    request->responseDecodable<Reply>(this, [this, request](const RequestResult<Reply> &result) {
        if (m_request != request)
            return;
        m_request.reset();
        // A failed request leaves the flag as the app-wide function set it.
        if (!result.ok()) {
            qCDebug(lcAbout) << "configuration for the version check failed:" << result.error().description;
            return;
        }
        // The reply's code is not examined: a configuration that carries version information counts.
        applyVersionCheck(result.value().data);
    });
}

void AboutPageModel::applyVersionCheck(const AINetwork::AppConfig::ResultModel &config)
{
    if (!config.updateInfo || !config.updateInfo->localInfo)
        return;
    const AINetwork::AppConfig::ResultModel::VersionInfo &local = *config.updateInfo->localInfo;
    // This can also take back a flag set by the app-wide function. With 1.2.0 running, a forced
    // 1.1.0 and a latest 1.3.0 give true; a latest 1.2.0 gives false, since an equal version is
    // not newer.
    setHasNewVersion(isNewer(local.lastForceVerion, m_appVersion) || isNewer(local.lastVerion, m_appVersion));
}

void AboutPageModel::logLink(const QString &link)
{
    Analytics::log(GAEvent::Sign_in_link_tap, QVariantMap{{QStringLiteral("link"), link}});
}

void AboutPageModel::setHasNewVersion(bool hasNewVersion)
{
    if (hasNewVersion == m_hasNewVersion)
        return;
    m_hasNewVersion = hasNewVersion;
    Q_EMIT hasNewVersionChanged(hasNewVersion);
}
