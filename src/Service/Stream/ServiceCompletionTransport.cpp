/*
 * Connects completion streams to the shared request pipeline. serviceCompletionTransport fills a
 * transport with the pipeline's network manager, the base address and the shared checks, and names
 * prepareStreamRequest as the step each request passes before it is posted. That step merges the
 * headers first, then lets the interceptor, if there is one, adapt the result.
 */
#include "Service/Stream/ServiceCompletionTransport.h"

#include "Service/Pipeline/ReplyValidation.h"
#include "Service/Pipeline/RequestPipeline.h"
#include "Service/Pipeline/ServiceError.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"

#include <QNetworkReply>

namespace AINetwork {

namespace {
void prepareStreamRequest(const QNetworkRequest &request, const CompletionTransport::Prepared &done)
{
    // The request's own headers (its content type) count as the caller's.
    std::optional<HTTPHeaders> own;
    // `own` stays unset when the request has no headers, rather than becoming an empty set.
    for (const QByteArray &name : request.rawHeaderList()) {
        if (!own)
            own = HTTPHeaders();
        own->add(QString::fromUtf8(name), QString::fromUtf8(request.rawHeader(name)));
    }
    const AINetwork::PublicConfigure::Prepared prepared =
        AINetwork::PublicConfigure::shared().prepareRequest(request.url(), true, true, own);
    QNetworkRequest ready = request;
    if (prepared.headers)
        prepared.headers->applyTo(ready);
    // Qt then follows a redirect only to the same scheme, host and port, so the prepared headers
    // do not travel to another origin.
    ready.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!prepared.interceptor) {
        done(ready, StreamError());
        return;
    }
    // `done` is captured by value because the interceptor may answer after this function has
    // returned.
    prepared.interceptor->adapt(ready, [done](const RequestInterceptor::Outcome &outcome) {
        if (const auto *adapted = std::get_if<QNetworkRequest>(&outcome))
            done(*adapted, StreamError());
        else
            done(std::nullopt, nsErrorFromRequestError(std::get<RequestError>(outcome)));
    });
}
} // namespace

CompletionTransport serviceCompletionTransport(SerialQueue *queue)
{
    // `queue` must not be null: CompletionStream asserts it and posts every parsing step to it.
    CompletionTransport transport;
    transport.manager = RequestPipeline::instance()->manager();
    transport.baseUrl = baseURL();
    transport.prepare = prepareStreamRequest;
    transport.handleResultCode = handleResultCode;
    transport.replyCheck = streamReplyCheck;
    transport.endCheck = [](const std::optional<StreamError> &failure) {
        if (!failure)
            return;
        // Only the cancel code is reported as a cancellation; any other, such as TimeoutError,
        // goes on as a transport failure with its code and text.
        streamEndCheck(failure->code == QNetworkReply::OperationCanceledError
                           ? RequestError::cancelled()
                           : RequestError::transport(failure->code, failure->domain));
    };
    transport.queue = queue;
    transport.logRequests = !isProductionService();
    return transport;
}

} // namespace AINetwork
