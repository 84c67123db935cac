#include "Service/AppInviteConfig.h"

#include "Service/Pipeline/JsonReader.h"

namespace AINetwork::AppInviteConfig {

namespace {
// Reads `value` as an object with `read`; the first failure goes to `why`.
template <class T, class Read> std::optional<T> decode(const QJsonValue &value, QString *why, Read read)
{
    if (!value.isObject()) {
        if (why)
            *why = QStringLiteral("data: not an object");
        return std::nullopt;
    }
    JsonReader reader(value.toObject(), QStringLiteral("data"));
    T model = read(reader);
    if (reader.ok())
        return model;
    if (why)
        *why = reader.error();
    return std::nullopt;
}
} // namespace

std::optional<ResultModel> ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    return decode<ResultModel>(value, why, [](JsonReader &reader) {
        return ResultModel{reader.int64(QStringLiteral("GPT3Dot5Count")),
                           reader.int64(QStringLiteral("GPT4Count"))};
    });
}

QJsonObject ResultModel::toJson() const
{
    return {{QStringLiteral("GPT3Dot5Count"), gpt3Dot5Count}, {QStringLiteral("GPT4Count"), gpt4Count}};
}

std::optional<LinkResultModel> LinkResultModel::fromJson(const QJsonValue &value, QString *why)
{
    return decode<LinkResultModel>(value, why, [](JsonReader &reader) {
        return LinkResultModel{reader.string(QStringLiteral("key")), reader.string(QStringLiteral("link"))};
    });
}

QJsonObject LinkResultModel::toJson() const
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("link"), link}};
}

} // namespace AINetwork::AppInviteConfig
