#pragma once

#include "App/Network/CompletionTransport.h"

class SerialQueue;

namespace ChatTransport {
// The completion transport over the shared request pipeline: the service address, the common headers
// and shared interceptors (sign-in token), the reply-code effects and the stream checks. Streams are
// read on `queue` ("AppContext.queue"). Main thread.
AINetwork::CompletionTransport make(SerialQueue *queue);
} // namespace ChatTransport
