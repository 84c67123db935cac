/*
 * Answers the invitation and feedback routes with fixed envelopes. No handler reads its request or
 * keeps state, so the same call gives the same reply each time and no reset is needed.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QJsonArray>
#include <QJsonObject>

// Invitations (an empty record list, a new link, the reward counts) and the feedback message.
static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("GET"), QStringLiteral("/v1/invite/list"), [](const FakeRequest &) {
        return FakeResponse::envelope(0, QJsonObject{{QStringLiteral("list"), QJsonArray()},
                                                     {QStringLiteral("reward_3dot5_count"), 0},
                                                     {QStringLiteral("reward_gpt4_count"), 0}});
    });

    // Repeated calls return the same key, and a created invitation does not show up in the list
    // above, which stays empty.
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/invite/create"), [](const FakeRequest &) {
        return FakeResponse::envelope(0,
                                      QJsonObject{{QStringLiteral("key"), QStringLiteral("inv-1")},
                                                  {QStringLiteral("link"), QStringLiteral("/invite/inv-1")}});
    });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/invite/config"), [](const FakeRequest &) {
        return FakeResponse::envelope(
            0, QJsonObject{{QStringLiteral("GPT3Dot5Count"), 50}, {QStringLiteral("GPT4Count"), 5}});
    });

    // The message is accepted unread; feedback pictures go to /v1/app/feedback/image instead.
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/app/feedback"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0); });
});
