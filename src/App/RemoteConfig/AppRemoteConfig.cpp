/*
 * Fetches the remote configuration at start and then at a fixed interval, and turns each reply
 * into upgrade prompts, hook calls and stored settings. start begins the cycle; updateAppConfig
 * allows one request at a time and passes a reply to applyReply or a failure to scheduleRetry.
 * Retries run beside the regular timer with growing delays until a fetch succeeds. The request
 * flag, failure count and retry generation keep the two timers from interfering.
 */
#include "App/RemoteConfig/AppRemoteConfig.h"

#include "App/RemoteConfig/VersionNumber.h"
#include "Foundation/Clock.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/Pipeline/ResultModal.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRemoteConfig, "orbel.remoteconfig")

using AINetwork::AppConfig::ResultModel;

namespace {
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// True when `version` is a newer one than the program's; no number on either side decides nothing.
bool isNewer(const std::optional<QString> &version, const QString &current)
{
    return version && VersionNumber::compare(*version, current).value_or(0) > 0;
}
} // namespace

AppRemoteConfig::AppRemoteConfig(UserDefaultHelper &defaults, std::function<QString()> appVersion,
                                 Hooks hooks, Schedule schedule, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_appVersion(std::move(appVersion))
    , m_hooks(std::move(hooks))
    , m_schedule(std::move(schedule))
{
    if (!m_schedule) {
        // The timer is bound to the context object, so pending work is dropped when that object is
        // destroyed. The scheduled callbacks capture this and depend on that.
        m_schedule = [](int delayMs, QObject *context, std::function<void()> work) {
            QTimer::singleShot(delayMs, context, std::move(work));
        };
    }
}

void AppRemoteConfig::start()
{
    updateAppConfig();
    scheduleHourly();
}

void AppRemoteConfig::scheduleHourly()
{
    // Each run schedules the next one whether or not its fetch succeeds, so failures do not stop
    // the cycle.
    m_schedule(durationSeconds * 1000, this, [this] {
        updateAppConfig();
        scheduleHourly();
    });
}

int AppRemoteConfig::retryDelaySeconds(int failures)
{
    // The first failure waits retrySeconds and each further one doubles it, so the third waits
    // four times as long, up to durationSeconds. Stopping at that limit also keeps the value from
    // growing with the failure count.
    int seconds = retrySeconds;
    for (int n = 1; n < failures && seconds < durationSeconds; ++n)
        seconds *= 2;
    return std::min(seconds, durationSeconds);
}

void AppRemoteConfig::scheduleRetry()
{
    ++m_failures;
    // One retry waits at a time: a failed hourly fetch while it waits leaves it as it is.
    if (m_retryPending)
        return;
    m_retryPending = true;
    // A waiting timer is not cancelled; it is outdated by the generation instead. If it was set at
    // generation 0 and a successful fetch moves the count to 1, it returns without touching
    // m_retryPending, which may by then belong to a newer retry.
    m_schedule(retryDelaySeconds(m_failures) * 1000, this, [this, generation = m_retryGeneration] {
        if (generation != m_retryGeneration)
            return; // a reply came in the meantime
        m_retryPending = false;
        updateAppConfig();
    });
}

void AppRemoteConfig::updateAppConfig()
{
    if (m_isRequest)
        return;
    // Set before the request starts and cleared first in its callback, so a regular tick and a
    // retry cannot overlap.
    m_isRequest = true;
    // Resets the published state before each fetch; it remains none if the fetch fails.
    upgradSate.send(UpgradMenu::none);
    AINetwork::appConfig()->responseDecodable<AINetwork::ResultModal<ResultModel>>(
        this, [this](const RequestResult<AINetwork::ResultModal<ResultModel>> &result) {
            m_isRequest = false;
            if (!result.ok()) {
                qCCritical(lcRemoteConfig) << "updateAppConfig()" << result.error().description;
                scheduleRetry();
                return;
            }
            m_failures = 0;
            m_retryPending = false;
            ++m_retryGeneration;
            applyReply(result.value().code, result.value().data);
        });
}

void AppRemoteConfig::applyReply(int code, const ResultModel &config)
{
    applyRemoteConfig(config);
    if (config.openai && m_hooks.handOverOpenai)
        m_hooks.handOverOpenai(*config.openai);
    // Upgrade information and the openai part are applied whatever the code is; review information
    // and the prompt list need code 0.
    if (code != 0)
        return;
    applyReviewInfo(config);
    if (config.updateFrequency)
        m_defaults.localStorage().setValue(SettingsKeys::updatePrompt, config.updateFrequency->promptList);
}

void AppRemoteConfig::applyRemoteConfig(const ResultModel &config)
{
    if (!config.updateInfo || !config.updateInfo->localInfo)
        return;
    const ResultModel::VersionInfo &local = *config.updateInfo->localInfo;
    const QString current = m_appVersion();
    UpgradMenu decided = UpgradMenu::none;
    bool found = false;
    // The forced version is tested first, so when both versions are newer the forced one is
    // published and the general one is ignored.
    if (isNewer(local.lastForceVerion, current)) {
        decided = UpgradMenu::force;
        showUpgradVersion.send(*local.lastForceVerion);
        found = true;
    }
    if (decided == UpgradMenu::none && isNewer(local.lastVerion, current)) {
        decided = UpgradMenu::general;
        showUpgradVersion.send(*local.lastVerion);
        found = true;
    }
    upgradSate.send(decided);
    if (m_hooks.setHasNewVersion)
        m_hooks.setHasNewVersion(found);
    showUpgradContent.send(local.updateDescription.value_or(QString()));

    // A forced upgrade ignores both the dismissal time and m_showUpgraded, so it prompts again
    // after every fetch that still demands it.
    if (decided == UpgradMenu::force) {
        m_showUpgraded = true;
        setShowUpgrad(UpgradMenu::force);
        call(m_hooks.showPrompt);
        call(m_hooks.closeMainWindow);
        return;
    }
    // A missing date reads as 0, the value clearDismissal writes, so the whole clock value counts
    // as time since dismissal.
    const double dismissed = m_defaults.localStorage().doubleValue(SettingsKeys::showUpgradDate, 0);
    if (decided == UpgradMenu::general && !m_showUpgraded && Clock::now() - dismissed > dismissalSeconds) {
        m_showUpgraded = true;
        setShowUpgrad(UpgradMenu::general);
        call(m_hooks.showPrompt);
        call(m_hooks.keepPromptAboveMainWindow);
        Analytics::log(GAEvent::Upgrade_show,
                       QVariantMap{{QStringLiteral("from"), QStringLiteral("config")}});
    }
}

void AppRemoteConfig::applyReviewInfo(const ResultModel &config)
{
    if (!config.reviewInfo)
        return;
    // The reply's flag applies only to the exact version it names; every other version counts as
    // supported.
    const bool support =
        config.reviewInfo->version == m_appVersion() ? config.reviewInfo->surportmodel : true;
    if (m_hooks.setSupportWebapi)
        m_hooks.setSupportWebapi(support);
    // Without group storage only the hook receives the value.
    if (SettingsStore *group = m_defaults.groupStorage()) {
        group->setValue(SettingsKeys::webApiSupport, support);
        group->synchronize();
    }
}

void AppRemoteConfig::setShowUpgrad(UpgradMenu menu)
{
    showUpgrad.send(menu);
    // Closing is stored as a dismissal only after applyRemoteConfig has shown a prompt; other menu
    // values are just published.
    if (m_showUpgraded && menu == UpgradMenu::close)
        m_defaults.localStorage().setValue(SettingsKeys::showUpgradDate, Clock::now());
}

void AppRemoteConfig::clearDismissal()
{
    m_defaults.localStorage().setValue(SettingsKeys::showUpgradDate, 0.0);
}
