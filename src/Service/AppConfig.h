#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// The program's configuration as the service hands it out: versions, the web-session route's settings, the
// review switch and the prompt list's refresh number. A present record missing a required member, or any
// member of the wrong type, fails the whole reply; unknown keys are ignored. Texts the program shows are cut
// to ReplyTextBounds, the refresh number is clamped.
namespace AINetwork::AppConfig {

struct RequestModal
{
    QString appName;
    QString appVersion;

    QJsonObject toJson() const;
};

struct ResultModel
{
    // The web-session chat route.
    struct Openai
    {
        qint64 updateTime = 0;
        QString chatUrl;
        QMap<QString, QString> parameters;
    };

    struct VersionInfo
    {
        std::optional<QString> lastForceVerion;
        std::optional<QString> lastVerion;
        std::optional<qint64> lastVerionBuildAt;
        std::optional<QString> updateDescription;
        std::optional<QString> updateFileUrl;
        std::optional<QString> updateUrl;
    };

    struct UpdateInfo
    {
        std::optional<VersionInfo> publicInfo;
        std::optional<VersionInfo> localInfo;
    };

    // "reviewinfo": the review switch for one program version.
    struct PreviewInfo
    {
        bool surportmodel = false;
        QString version;
    };

    // Seconds between the periodic prompt syncs, taken within [minSeconds, maxSeconds]: the timer counts
    // milliseconds in 32 bits (about 24.8 days at most).
    struct UpdateFrequency
    {
        static constexpr double minSeconds = 1800;
        static constexpr double maxSeconds = 7 * 86400;
        double promptList = 0;
    };

    std::optional<Openai> openai;
    std::optional<UpdateInfo> updateInfo;
    std::optional<PreviewInfo> reviewInfo;
    std::optional<UpdateFrequency> updateFrequency;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};

} // namespace AINetwork::AppConfig

namespace AINetwork {
// GET "/v1/app/config" with "app_name" and "app_version". Carries the token adapter's exclusion header, so
// it goes out before and without any sign-in. Decode as ResultModal<AppConfig::ResultModel>.
std::shared_ptr<ServiceRequest> appConfig();
} // namespace AINetwork
