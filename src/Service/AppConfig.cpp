/*
 * Requests the app configuration from the service and turns the reply's data into a ResultModel.
 * Each section has its own reader function, which returns nothing when its object is not there and
 * otherwise parses it with a nested JsonReader. Errors climb from the nested reader to the outer
 * one, and fromJson() looks at the outermost reader once at the end. One bad section therefore
 * rejects the whole configuration, while a section that is left out just stays unset.
 */
#include "Service/AppConfig.h"

#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"

#include <algorithm>

namespace AINetwork::AppConfig {

namespace {
using Model = ResultModel;

// Serves both update_info entries; `key` selects the object and also labels the nested reader.
std::optional<Model::VersionInfo> readVersionInfo(JsonReader &outer, const QString &key)
{
    const std::optional<QJsonObject> object = outer.optionalObject(key);
    if (!object)
        return std::nullopt;
    JsonReader reader(*object, key);
    Model::VersionInfo info;
    // The versions and the notes are shown by the new-version prompt.
    using namespace ReplyTextBounds;
    // Texts for display are cut to the ReplyTextBounds limits, `line` for versions and
    // `description` for the notes; the two URLs are kept whole.
    info.lastForceVerion = cut(reader.optionalString(QStringLiteral("latest_force_update_version")), line);
    info.lastVerion = cut(reader.optionalString(QStringLiteral("latest_version")), line);
    info.lastVerionBuildAt = reader.optionalInt64(QStringLiteral("latest_version_build_at"));
    info.updateDescription = cut(reader.optionalString(QStringLiteral("update_description")), description);
    info.updateFileUrl = reader.optionalString(QStringLiteral("update_file_url"));
    info.updateUrl = reader.optionalString(QStringLiteral("update_url"));
    // The nested reader is local, so its error would be lost if it were not handed on here. The
    // returned value may then be incomplete, but fromJson() discards it.
    if (!reader.ok())
        outer.fail(reader.error());
    return info;
}

std::optional<Model::Openai> readOpenai(JsonReader &outer)
{
    const std::optional<QJsonObject> object = outer.optionalObject(QStringLiteral("openai"));
    if (!object)
        return std::nullopt;
    JsonReader reader(*object, QStringLiteral("openai"));
    Model::Openai route;
    route.updateTime = reader.int64(QStringLiteral("update_time"));
    route.chatUrl = reader.string(QStringLiteral("chat_url"));
    const QJsonObject parameters = reader.object(QStringLiteral("parameters"));
    // Parameters must be strings: {"n": 1} fails the section rather than being converted to "1".
    // The loop stops at the first such value, whose key goes into the error.
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        if (!it.value().isString()) {
            reader.fail(QStringLiteral("parameter \"%1\" is not a text").arg(it.key()));
            break;
        }
        route.parameters.insert(it.key(), it.value().toString());
    }
    if (!reader.ok())
        outer.fail(reader.error());
    return route;
}

std::optional<Model::PreviewInfo> readReviewInfo(JsonReader &outer)
{
    const std::optional<QJsonObject> object = outer.optionalObject(QStringLiteral("reviewinfo"));
    if (!object)
        return std::nullopt;
    JsonReader reader(*object, QStringLiteral("reviewinfo"));
    Model::PreviewInfo info;
    info.surportmodel = reader.boolean(QStringLiteral("surportmodel"));
    info.version = reader.string(QStringLiteral("version"));
    if (!reader.ok())
        outer.fail(reader.error());
    return info;
}

std::optional<Model::UpdateFrequency> readUpdateFrequency(JsonReader &outer)
{
    const std::optional<QJsonObject> object = outer.optionalObject(QStringLiteral("update_frequency"));
    if (!object)
        return std::nullopt;
    const QJsonValue promptList = object->value(QLatin1String("prompt_list"));
    // A missing key reads as an undefined value and fails this test too. So an empty
    // update_frequency object is an error, while leaving the object out is not.
    if (!promptList.isDouble()) {
        outer.fail(QStringLiteral("update_frequency: key \"prompt_list\" is missing or not a number"));
        return std::nullopt;
    }
    using Frequency = Model::UpdateFrequency;
    // An out-of-range number is accepted and pulled to the nearer bound: anything below minSeconds
    // becomes minSeconds.
    return Frequency{std::clamp(promptList.toDouble(), Frequency::minSeconds, Frequency::maxSeconds)};
}

} // namespace

QJsonObject RequestModal::toJson() const
{
    return {{QStringLiteral("app_name"), appName}, {QStringLiteral("app_version"), appVersion}};
}

// Returns a complete model or nothing; `why` may be null and is written only on failure.
std::optional<ResultModel> ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    if (!value.isObject()) {
        if (why)
            *why = QStringLiteral("data: not an object");
        return std::nullopt;
    }
    JsonReader reader(value.toObject(), QStringLiteral("data"));
    ResultModel model;
    model.openai = readOpenai(reader);
    // This section has one level more than the others, so an error in public_info or local_info
    // passes through `inner` before it reaches `reader`. updateInfo is set whenever update_info is
    // present, even if both entries inside are unset.
    if (const std::optional<QJsonObject> update = reader.optionalObject(QStringLiteral("update_info"))) {
        JsonReader inner(*update, QStringLiteral("update_info"));
        model.updateInfo = UpdateInfo{readVersionInfo(inner, QStringLiteral("public_info")),
                                      readVersionInfo(inner, QStringLiteral("local_info"))};
        if (!inner.ok())
            reader.fail(inner.error());
    }
    model.reviewInfo = readReviewInfo(reader);
    model.updateFrequency = readUpdateFrequency(reader);
    // Checked only after all sections were read, as any of them may have recorded a failure in
    // `reader`.
    if (reader.ok())
        return model;
    if (why)
        *why = reader.error();
    return std::nullopt;
}

} // namespace AINetwork::AppConfig

namespace AINetwork {

std::shared_ptr<ServiceRequest> appConfig()
{
    const AppConfig::RequestModal query{appName(), PublicConfigure::shared().appVersion()};
    return request(serviceURL(QStringLiteral("/v1/app/config")), QByteArrayLiteral("GET"), query.toJson(),
                   TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
