#pragma once

#include "Service/Pipeline/RequestError.h"
#include "Service/Stream/StreamError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// An error as views show it: a text ("domain") and a number; the same shape as a streamed answer's error.
using ServiceError = AINetwork::StreamError;

namespace AINetwork {
// A failed request as views take it: its description and its service code (0 when it carries none).
// Without an error: "未知错误", 567890.
ServiceError nsErrorFromRequestError(const std::optional<RequestError> &error);
// The service code a failure carries, if any.
std::optional<int> requestErrorCode(const RequestError &error);
// The top-level JSON object of `data`; none when it does not parse or is not an object.
std::optional<QJsonObject> dictionaryFromJSONData(const QByteArray &data);
} // namespace AINetwork
