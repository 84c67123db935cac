#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <memory>

namespace AINetwork {

// GET "v1/completion/empty" with the three common fields, through the shared headers and interceptors (the
// token adapter among them). Sent only once the caller attaches a handler; nothing of the reply is read.
std::shared_ptr<ServiceRequest> completionEmpty();

} // namespace AINetwork
