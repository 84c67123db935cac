#pragma once

#include "Service/Stream/CompletionTransport.h"

class SerialQueue;

namespace AINetwork {
// The completion requests' transport over this service client: its network manager, the service address,
// the common headers and shared interceptors (the token adapter among them, so a streamed answer waits for
// the device sign-in like any request), the reply-code effects and the checks beside the stream, which
// report to the shared error callback. `queue` reads the streams ("AppContext.queue"). Main thread only.
CompletionTransport serviceCompletionTransport(SerialQueue *queue);
} // namespace AINetwork
