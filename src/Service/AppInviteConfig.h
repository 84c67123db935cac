#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The invitation panel's records: the reward counts it shows and a new invite link.
namespace AINetwork::AppInviteConfig {

// The "data" of "/v1/invite/config".
struct ResultModel
{
    qint64 gpt3Dot5Count = 0;
    qint64 gpt4Count = 0;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};

// The "data" of "/v1/invite/create".
struct LinkResultModel
{
    QString key;
    QString link;

    static std::optional<LinkResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};

} // namespace AINetwork::AppInviteConfig
