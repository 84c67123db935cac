#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace AINetwork {
// GET "v1/bots/find": one page of the service's bot directory (SystemRobots::RequestModal as the query,
// 200 a page). Carries the token adapter's exclusion header. Decode the reply as
// ResultNoDataModal<SystemRobots::ResultModel>.
std::shared_ptr<ServiceRequest> findBots(std::optional<int> page = std::nullopt,
                                         const std::optional<QString> &keyword = std::nullopt,
                                         const std::optional<QString> &category = std::nullopt);

// POST "v1/bots/add": adds the directory's bot `idText` to the user's bots. Carries the exclusion header.
// Decode the reply as ResultNoDataModal<SystemRobots::Robot>.
std::shared_ptr<ServiceRequest> addBot(const QString &idText);

// The add request's body: {"bot_id": the text as a signed 64-bit decimal (an optional sign, then digits
// only), else null}.
QJsonObject addBotBody(const QString &idText);
} // namespace AINetwork
