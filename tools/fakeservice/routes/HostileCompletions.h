#pragma once

#include "FakeResponse.h"

#include <QJsonObject>

#include <optional>

// Chat answers a hostile or broken service sends, picked by the prompt (see HostileCompletions.cpp).
std::optional<FakeResponse> hostileCompletion(const QJsonObject &body);
