/*
 * Answers two endpoints from a fixed list of bots that is built anew for each request. One cuts a
 * page out of the list and the other looks a bot up by its id. Nothing is stored, so adding a bot
 * changes no later answer and there is no state to reset.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QJsonArray>
#include <QJsonObject>

// The service's bot directory: three bots, paged as asked, and adding one of them by id.
namespace {
// The numbers derive from the id, so they are the same on every run: 4002 gets local_id 2 and an
// update_time of 1700000004002, one above that of 4001.
QJsonObject directoryBot(qint64 id, const QString &name, const QString &category)
{
    return {{QStringLiteral("bot_id"), id},
            {QStringLiteral("local_id"), id % 1000},
            {QStringLiteral("creator"), 0},
            {QStringLiteral("name"), name},
            {QStringLiteral("prompt"), QStringLiteral("You are %1.").arg(name)},
            {QStringLiteral("gender"), 0},
            {QStringLiteral("category"), category},
            {QStringLiteral("avatar"), QString()},
            {QStringLiteral("signature"), QStringLiteral("%1 from the directory").arg(name)},
            {QStringLiteral("bot_type"), 1},
            {QStringLiteral("first_command"), QString()},
            {QStringLiteral("greeting"), QStringLiteral("Hello, I am %1.").arg(name)},
            {QStringLiteral("update_time"), 1700000000000 + id},
            {QStringLiteral("create_time"), 1690000000000 + id}};
}

QList<QJsonObject> directory()
{
    return {directoryBot(4001, QStringLiteral("Chef"), QStringLiteral("life")),
            directoryBot(4002, QStringLiteral("Poet"), QStringLiteral("writing")),
            directoryBot(4003, QStringLiteral("Tutor"), QStringLiteral("study"))};
}
} // namespace

// Constructed before main() runs, which puts the installer in the list that main() walks.
static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("GET"), QStringLiteral("/v1/bots/find"), [](const FakeRequest &request) {
        // A missing or unreadable number reads as 0 and is raised to 1, so the start index below
        // can't be negative.
        const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
        const int size = qMax(1, request.query.queryItemValue(QStringLiteral("page_size")).toInt());
        const QList<QJsonObject> bots = directory();
        QJsonArray list;
        // Page 2 of size 2 starts at index 2 and holds the third bot alone; page 3 starts at 4 and
        // is empty. The widening to qsizetype comes before the multiplication, so large values
        // don't overflow an int.
        for (qsizetype i = qsizetype(page - 1) * size; i < bots.size() && i < qsizetype(page) * size; ++i)
            list.append(bots.at(i));
        const QJsonObject pager{{QStringLiteral("total"), bots.size()},
                                {QStringLiteral("page_size"), size},
                                {QStringLiteral("page"), page}};
        return FakeResponse::envelope(
            0, QJsonObject{{QStringLiteral("pager"), pager}, {QStringLiteral("List"), list}});
    });

    service.route(QStringLiteral("POST"), QStringLiteral("/v1/bots/add"), [](const FakeRequest &request) {
        const QJsonValue id = request.jsonBody().value(QLatin1String("bot_id"));
        for (const QJsonObject &bot : directory()) {
            // The id must be a JSON number; the text "4001" matches no bot.
            if (id.isDouble() && bot.value(QLatin1String("bot_id")).toInteger() == id.toInteger())
                return FakeResponse::envelope(0, bot);
        }
        return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("bot not found"));
    });
});
