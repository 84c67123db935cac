#pragma once

#include "Service/Pipeline/RequestError.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <optional>

namespace AINetwork {
// The shared check of every reply before it is decoded. A body that is an envelope with a string "msg" and
// an integer "code" is judged by its code alone: 0 passes; 1001, 1002 and 1006 fail (the token was
// refused); any other code passes after being logged and counted. Without a body, the HTTP status decides.
// `request` is none for stream chunks, `httpStatus` none when there was no HTTP response.
std::optional<RequestError> validation(const std::optional<QNetworkRequest> &request,
                                       std::optional<int> httpStatus, const QByteArray &body);

// What a reply code does beyond the request: codes 1001 to 1006 sign the user out and ask for a sign-in,
// once the app shell has started.
void handleResultCode(int code);

// Checks an error reply found in a streamed answer like any reply (once per reply) and reports a failure to
// the error callback; never stops the stream.
void streamReplyCheck(const QByteArray &reply);
// Reports a stream's failed end to the error callback.
void streamEndCheck(const std::optional<RequestError> &error);
} // namespace AINetwork
