#include "FakeService.h"
#include "RouteRegistry.h"

// A liveness probe for the test helper and the demo script.
static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("GET"), QStringLiteral("/ping"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0, QStringLiteral("pong")); });
});
