/*
 * Passes a request through a list of interceptors by recursion: each adapted request starts run()
 * again with the shorter list, until the list is empty or a step fails.
 */
#include "Service/Pipeline/CompositeInterceptor.h"

CompositeInterceptor::CompositeInterceptor(QList<std::shared_ptr<RequestInterceptor>> interceptors)
    : m_interceptors(std::move(interceptors))
{}

void CompositeInterceptor::adapt(const QNetworkRequest &request, Completion completion)
{
    run(m_interceptors, request, std::move(completion));
}

void CompositeInterceptor::run(QList<std::shared_ptr<RequestInterceptor>> remaining,
                               const QNetworkRequest &request, Completion completion)
{
    // An empty list, from the start or after the last step, hands over the request as it stands.
    if (remaining.isEmpty()) {
        completion(request);
        return;
    }
    const std::shared_ptr<RequestInterceptor> first = remaining.takeFirst();
    first->adapt(request, [remaining, completion](const Outcome &outcome) {
        if (const auto *adapted = std::get_if<QNetworkRequest>(&outcome))
            run(remaining, *adapted, completion);
        else
            completion(outcome);
    });
}
