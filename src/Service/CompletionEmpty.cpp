/*
 * Builds the request through the shared `get` sender from its path alone.
 */
#include "Service/CompletionEmpty.h"

#include "Service/Pipeline/ServiceSenders.h"

namespace AINetwork {

std::shared_ptr<ServiceRequest> completionEmpty()
{
    return get(QStringLiteral("v1/completion/empty"));
}

} // namespace AINetwork
