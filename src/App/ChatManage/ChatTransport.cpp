/*
 * Binds completion streams to the app's network layer. make fills a transport with the shared
 * manager, the service address and callbacks; prepare then completes a request with headers and
 * the interceptor's changes, and hands it back through done. Errors are translated both ways: to
 * StreamError for the stream, and to RequestError for the end check.
 */
#include "App/ChatManage/ChatTransport.h"

#include "App/Network/PublicConfigure.h"
#include "App/Network/ReplyValidation.h"
#include "App/Network/RequestPipeline.h"
#include "App/Network/ServiceAddress.h"

#include <QNetworkReply>

namespace ChatTransport {

namespace {
// The service's own code wins over the general error code when the error carries one.
AINetwork::StreamError streamError(const RequestError &error)
{
    return {error.description, error.serviceCode().value_or(error.code)};
}

void prepare(const QNetworkRequest &request, const AINetwork::CompletionTransport::Prepared &done)
{
    const Network::PublicConfigure::Prepared prepared =
        Network::PublicConfigure::shared().prepareRequest(request.url(), true, true);
    QNetworkRequest withHeaders = request;
    if (prepared.headers)
        prepared.headers->applyTo(withHeaders);
    // The token may not follow a redirect to another host.
    withHeaders.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    if (!prepared.interceptor) {
        done(withHeaders, {});
        return;
    }
    // done is captured by copy, so the interceptor can still answer after prepare has returned.
    // Without an interceptor, done runs before prepare returns.
    prepared.interceptor->adapt(withHeaders, [done](const RequestInterceptor::Outcome &outcome) {
        if (const auto *error = std::get_if<RequestError>(&outcome))
            done(std::nullopt, streamError(*error));
        else
            done(std::get<QNetworkRequest>(outcome), {});
    });
}
} // namespace

AINetwork::CompletionTransport make(SerialQueue *queue)
{
    AINetwork::CompletionTransport transport;
    transport.manager = AINetwork::RequestPipeline::instance()->manager();
    transport.baseUrl = AINetwork::baseURL();
    transport.prepare = prepare;
    transport.handleResultCode = AINetwork::handleResultCode;
    transport.chunkCheck = AINetwork::streamChunkCheck;
    transport.endCheck = [](const std::optional<AINetwork::StreamError> &failure) {
        if (!failure)
            return;
        // A cancelled stream becomes the pipeline's own cancelled error again, so it is not passed
        // on as a transport failure.
        AINetwork::streamEndCheck(failure->code == QNetworkReply::OperationCanceledError
                                      ? RequestError::cancelled()
                                      : RequestError::transport(failure->code, failure->domain));
    };
    transport.queue = queue;
    return transport;
}

} // namespace ChatTransport
