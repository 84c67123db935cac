#pragma once

#include "Service/Pipeline/RequestError.h"

#include <QNetworkRequest>

#include <functional>
#include <variant>

// A step that sees each request before it is sent: it hands back the request to send (changed or not) or
// a failure. It may answer later and from any thread; the pipeline takes the answer back to its thread.
class RequestInterceptor
{
public:
    using Outcome = std::variant<QNetworkRequest, RequestError>;
    using Completion = std::function<void(const Outcome &)>;

    virtual ~RequestInterceptor() = default;
    virtual void adapt(const QNetworkRequest &request, Completion completion) = 0;
};
