/*
 * Decodes the two invitation records, each with one JsonReader that collects its members and
 * settles success or failure in the closing `result` call.
 */
#include "Service/AppInviteConfig.h"

#include "Service/Pipeline/JsonReader.h"

namespace AINetwork::AppInviteConfig {

std::optional<ResultModel> ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    // The braces fill the members by position, so these reads must keep the order in which the
    // struct declares its counts.
    const ResultModel model{reader.int64(QStringLiteral("GPT3Dot5Count")),
                            reader.int64(QStringLiteral("GPT4Count"))};
    return reader.result(model, why);
}

std::optional<LinkResultModel> LinkResultModel::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    const LinkResultModel model{reader.string(QStringLiteral("key")), reader.string(QStringLiteral("link"))};
    return reader.result(model, why);
}

} // namespace AINetwork::AppInviteConfig
