#pragma once

#include "Service/Stream/StreamError.h"

#include <QString>

// What the user reads for a failed answer: a sentence for each kind of connection failure (the service
// cannot be reached, the connection was lost while answering, the request timed out), the service's
// sentence for its codes, and "the service answered with an error" for a reply that could not be read.
// The network's own description never reaches the user (it is in the log).
namespace StreamErrorText {
QString message(const AINetwork::StreamError &error);
} // namespace StreamErrorText
