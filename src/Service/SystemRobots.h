#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The service's bot directory: the search query and its reply. `Robot` is also the payload of the bot
// create and update replies.
namespace AINetwork::SystemRobots {

// The query of "v1/bots/find". Keyword, category and page go out only when given; the page size is 200.
struct RequestModal
{
    QString appName;
    QString appVersion;
    QString deviceId;
    int pageSize = 200;
    std::optional<int> page;
    QString language;
    std::optional<QString> keyword;
    std::optional<QString> category;

    QJsonObject toJson() const;
};

struct PageInfo
{
    qint64 total = 0;
    qint64 pageSize = 0;
    qint64 page = 0;

    static std::optional<PageInfo> fromJson(const QJsonValue &value, QString *why = nullptr);
    QJsonObject toJson() const;
};

// One bot of the directory. Every key is required and of its exact type.
struct Robot
{
    qint64 botId = 0;
    qint64 localId = 0;
    qint64 creator = 0;
    QString name;
    QString prompt;
    qint64 gender = 0;
    QString category;
    QString avatar;
    QString signature;
    qint64 botType = 0;
    QString firstCommand;
    QString greeting;
    qint64 updateTime = 0;
    qint64 createTime = 0;

    static std::optional<Robot> fromJson(const QJsonValue &value, QString *why = nullptr);
    QJsonObject toJson() const;
};

// The search reply's payload: one bad bot fails the whole page.
struct ResultModel
{
    PageInfo pager;
    std::optional<QList<Robot>> list;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
    QJsonObject toJson() const;
};

} // namespace AINetwork::SystemRobots
