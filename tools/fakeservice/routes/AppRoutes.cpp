#include "FakeService.h"
#include "RouteRegistry.h"

#include <QJsonObject>

// A liveness probe for the test helper and the demo script, and the program's configuration: no newer
// version than the one asking, the prompt list refreshed hourly.
static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("GET"), QStringLiteral("/ping"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0, QStringLiteral("pong")); });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/app/config"), [](const FakeRequest &request) {
        const QString version = request.query.queryItemValue(QStringLiteral("app_version"));
        const QJsonObject local{{QStringLiteral("latest_version"), version},
                                {QStringLiteral("update_description"), QString()}};
        return FakeResponse::envelope(
            0, QJsonObject{
                   {QStringLiteral("update_info"), QJsonObject{{QStringLiteral("local_info"), local}}},
                   {QStringLiteral("update_frequency"), QJsonObject{{QStringLiteral("prompt_list"), 3600}}}});
    });
});
