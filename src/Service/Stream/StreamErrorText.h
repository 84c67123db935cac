#pragma once

#include "Service/Stream/StreamError.h"

#include <QString>

// What the user reads for a failed answer: a sentence for each kind of connection failure (the service
// cannot be reached, the connection was lost while answering, the request timed out), the service's
// sentence for its codes, "the service answered with an error" for a reply that could not be read, and
// "the answer was interrupted" for a stream that ended before its last event.
// The network's own description never reaches the user (it is in the log).
namespace StreamErrorText {
QString message(const AINetwork::StreamError &error);
// What an answer cut short shows after its text, whether the stream ended early or the program did.
QString interrupted();
} // namespace StreamErrorText
