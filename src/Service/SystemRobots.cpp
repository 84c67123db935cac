/*
 * Converts the bot list request to JSON, and the reply between JSON and typed values. Reading goes
 * from the outside in: `ResultModel::fromJson` takes the pager, then passes each entry of "List"
 * to `Robot::fromJson`, and the first failure ends the whole reading with no value and a reason in
 * `why`. The `toJson` methods mirror this nesting with the same keys, so a key changed on one side
 * has to change on the other.
 */
#include "Service/SystemRobots.h"

#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ReplyTextBounds.h"

#include <QJsonArray>

namespace AINetwork::SystemRobots {

QJsonObject RequestModal::toJson() const
{
    QJsonObject object{{QStringLiteral("app_name"), appName},
                       {QStringLiteral("app_version"), appVersion},
                       {QStringLiteral("device_id"), deviceId},
                       {QStringLiteral("language"), language}};
    // An optional filter that is not set leaves its key out altogether, rather than sending null
    // or an empty string. One that is set to an empty string is still sent.
    if (keyword)
        object.insert(QStringLiteral("keyword"), *keyword);
    if (category)
        object.insert(QStringLiteral("category"), *category);
    if (page)
        object.insert(QStringLiteral("page"), *page);
    object.insert(QStringLiteral("page_size"), pageSize);
    return object;
}

std::optional<PageInfo> PageInfo::fromJson(const QJsonValue &value, QString *why)
{
    // The name given to the reader stands for this object in the reasons it reports. The members
    // are read without a check after each one; `result` decides at the end whether the filled
    // value or no value comes back.
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("pager"));
    PageInfo info;
    info.total = reader.int64(QStringLiteral("total"));
    info.pageSize = reader.int64(QStringLiteral("page_size"));
    info.page = reader.int64(QStringLiteral("page"));
    return reader.result(info, why);
}

QJsonObject PageInfo::toJson() const
{
    return {{QStringLiteral("total"), total},
            {QStringLiteral("page_size"), pageSize},
            {QStringLiteral("page"), page}};
}

std::optional<Robot> Robot::fromJson(const QJsonValue &value, QString *why)
{
    using namespace ReplyTextBounds; // the texts the bot views show
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("bot"));
    Robot robot;
    robot.botId = reader.int64(QStringLiteral("bot_id"));
    robot.localId = reader.int64(QStringLiteral("local_id"));
    robot.creator = reader.int64(QStringLiteral("creator"));
    // Display texts are shortened to a bound instead of failing the record, so an overlong name
    // costs only its tail. Writing such a robot out again with `toJson` gives the shortened text.
    robot.name = cut(reader.string(QStringLiteral("name")), line);
    robot.prompt = cut(reader.string(QStringLiteral("prompt")), promptText);
    robot.gender = reader.int64(QStringLiteral("gender"));
    robot.category = cut(reader.string(QStringLiteral("category")), line);
    // The avatar is taken whole, unlike the texts around it.
    robot.avatar = reader.string(QStringLiteral("avatar"));
    robot.signature = cut(reader.string(QStringLiteral("signature")), description);
    robot.botType = reader.int64(QStringLiteral("bot_type"));
    robot.firstCommand = cut(reader.string(QStringLiteral("first_command")), line);
    robot.greeting = cut(reader.string(QStringLiteral("greeting")), description);
    robot.updateTime = reader.int64(QStringLiteral("update_time"));
    robot.createTime = reader.int64(QStringLiteral("create_time"));
    return reader.result(robot, why);
}

QJsonObject Robot::toJson() const
{
    return {{QStringLiteral("bot_id"), botId},
            {QStringLiteral("local_id"), localId},
            {QStringLiteral("creator"), creator},
            {QStringLiteral("name"), name},
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("gender"), gender},
            {QStringLiteral("category"), category},
            {QStringLiteral("avatar"), avatar},
            {QStringLiteral("signature"), signature},
            {QStringLiteral("bot_type"), botType},
            {QStringLiteral("first_command"), firstCommand},
            {QStringLiteral("greeting"), greeting},
            {QStringLiteral("update_time"), updateTime},
            {QStringLiteral("create_time"), createTime}};
}

std::optional<ResultModel> ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    const QJsonObject pagerObject = reader.object(QStringLiteral("pager"));
    // Checked before the pager is parsed, so that a missing pager is reported as a problem of
    // "data" and not as one of the pager's own members.
    if (!reader.ok()) {
        if (why)
            *why = reader.error();
        return std::nullopt;
    }
    const std::optional<PageInfo> pager = PageInfo::fromJson(pagerObject, why);
    if (!pager)
        return std::nullopt;
    ResultModel model{*pager, std::nullopt};
    // Read from the value directly and not through the reader, because this member may be absent.
    // The key is spelled with a capital L, and JSON keys are case-sensitive.
    const QJsonValue list = value.toObject().value(QLatin1String("List"));
    // A reply without a list is valid and leaves `list` unset, while an empty array gives a list
    // with no robots. Callers can tell the two apart.
    if (list.isUndefined() || list.isNull())
        return model;
    if (!list.isArray()) {
        if (why)
            *why = QStringLiteral("data: key \"List\" is not a list");
        return std::nullopt;
    }
    QList<Robot> robots;
    for (const QJsonValue &entry : list.toArray()) {
        // One unreadable entry fails the whole reply: with three entries and a bad second one, the
        // first is dropped too and the third is never read.
        std::optional<Robot> robot = Robot::fromJson(entry, why);
        if (!robot)
            return std::nullopt;
        robots.append(std::move(*robot));
    }
    model.list = std::move(robots);
    return model;
}

QJsonObject ResultModel::toJson() const
{
    QJsonObject object{{QStringLiteral("pager"), pager.toJson()}};
    // Keeps the difference that reading makes: an unset list writes no "List" key, an empty one
    // writes [].
    if (list) {
        QJsonArray robots;
        for (const Robot &robot : *list)
            robots.append(robot.toJson());
        object.insert(QStringLiteral("List"), robots);
    }
    return object;
}

} // namespace AINetwork::SystemRobots
