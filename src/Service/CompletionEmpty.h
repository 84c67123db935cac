#pragma once

#include "Service/Pipeline/ServiceRequest.h"
#include "Service/Pipeline/ServiceSenders.h"

#include <memory>

namespace AINetwork {

// GET "v1/completion/empty" with the three common fields, through the shared headers and interceptors (the
// token adapter among them). Sent only once the caller attaches a handler; nothing of the reply is read.
inline std::shared_ptr<ServiceRequest> completionEmpty()
{
    return get(QStringLiteral("v1/completion/empty"));
}

} // namespace AINetwork
