#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Service/AppConfig.h"

#include <QObject>
#include <QString>

#include <functional>

class UserDefaultHelper;

// The service's configuration, fetched at start, every hour and after a failure (60 s after the first, twice
// as long after each further one up to an hour; one retry waits at a time), and acted on: whether
// a newer version exists or must be installed (published, and the new-version prompt opened when due), the
// web-session route's settings handed on, the web-access switch, the prompt list's refresh number. What it
// changes elsewhere reaches it as hooks the shell sets. Main thread.
class AppRemoteConfig : public QObject
{
    Q_OBJECT

public:
    enum class UpgradMenu { none, general, force, close };

    struct Hooks
    {
        std::function<void(bool)> setHasNewVersion;
        std::function<void(bool)> setSupportWebapi;
        // Opens the prompt window or brings it forward.
        std::function<void()> showPrompt;
        // The open prompt stays above the main window, when both exist.
        std::function<void()> keepPromptAboveMainWindow;
        std::function<void()> closeMainWindow;
        std::function<void(const AINetwork::AppConfig::ResultModel::Openai &)> handOverOpenai;
    };
    // Runs `work` after `delayMs` unless `context` is gone by then.
    using Schedule = std::function<void(int delayMs, QObject *context, std::function<void()> work)>;

    static constexpr int durationSeconds = 3600;
    static constexpr int retrySeconds = 60;
    // The wait before the retry after `failures` failures in a row: 60 s, 120 s, ... at most an hour.
    static int retryDelaySeconds(int failures);
    // A general prompt dismissed less than this long ago is not offered again.
    static constexpr double dismissalSeconds = 43200;

    AppRemoteConfig(UserDefaultHelper &defaults, std::function<QString()> appVersion, Hooks hooks,
                    Schedule schedule = {}, QObject *parent = nullptr);

    // The first fetch, then the hourly one.
    void start();
    void updateAppConfig();
    // What a fetched reply does: the version decision and the route's settings whatever the code; the
    // review switch and the refresh number only with code 0.
    void applyReply(int code, const AINetwork::AppConfig::ResultModel &config);
    void applyRemoteConfig(const AINetwork::AppConfig::ResultModel &config);
    void applyReviewInfo(const AINetwork::AppConfig::ResultModel &config);

    // Every change of what the prompt shows goes through here: a dismissal stores its time.
    void setShowUpgrad(UpgradMenu menu);
    // "Update now" on a prompt that is not the general kind: the dismissal time goes back to 0.
    void clearDismissal();

    bool isRequest() const { return m_isRequest; }
    bool showUpgraded() const { return m_showUpgraded; }

    CurrentValueSubject<UpgradMenu> showUpgrad{UpgradMenu::none};
    CurrentValueSubject<QString> showUpgradContent{QString()};
    CurrentValueSubject<QString> showUpgradVersion{QString()};
    CurrentValueSubject<UpgradMenu> upgradSate{UpgradMenu::none};

private:
    void scheduleHourly();
    void scheduleRetry();

    UserDefaultHelper &m_defaults;
    std::function<QString()> m_appVersion;
    Hooks m_hooks;
    Schedule m_schedule;
    bool m_isRequest = false;
    bool m_showUpgraded = false;
    int m_failures = 0; // failed fetches since the last reply
    bool m_retryPending = false;
    int m_retryGeneration = 0; // bumped by a reply: the retry waiting then does nothing
};
