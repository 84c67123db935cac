/*
 * Gives service requests one shared place on the application's main thread, with a network manager
 * and a list of the requests under way. Work from other threads enters through run(), which queues
 * it there.
 */
#include "Service/Pipeline/RequestPipeline.h"

#include "Service/Pipeline/ServiceRequest.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace AINetwork {

RequestPipeline::RequestPipeline()
{
    // The first call to instance() may come from another thread, so the object moves itself. The
    // application object has to exist by then.
    moveToThread(QCoreApplication::instance()->thread());
}

RequestPipeline *RequestPipeline::instance()
{
    // Never deleted: requests may finish while the program shuts down.
    static RequestPipeline *pipeline = new RequestPipeline;
    return pipeline;
}

// Queued even when called on the main thread, so the work never starts before run() returns.
void RequestPipeline::run(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Created on first use, which must happen on the pipeline's thread, because a Qt child has to live
// in its parent's thread.
QNetworkAccessManager *RequestPipeline::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setTransferTimeout(m_limits.idleMs);
    }
    return m_manager;
}

// Limits set before the manager exists are kept and applied when manager() creates it.
void RequestPipeline::setLimits(const RequestLimits &limits)
{
    m_limits = limits;
    if (m_manager)
        m_manager->setTransferTimeout(m_limits.idleMs);
}

// The list shares ownership, so a request stays alive until untrack() even if its sender lets go
// of it.
void RequestPipeline::track(const std::shared_ptr<ServiceRequest> &request)
{
    m_active.append(request);
}

void RequestPipeline::untrack(const ServiceRequest *request)
{
    m_active.removeIf(
        [request](const std::shared_ptr<ServiceRequest> &item) { return item.get() == request; });
}

// An empty `spare` cancels everything. The list is read when the queued work runs, so a request
// tracked in the meantime is included.
void cancelAllRequests(const std::function<bool(const QNetworkRequest &)> &spare)
{
    RequestPipeline *pipeline = RequestPipeline::instance();
    pipeline->run([pipeline, spare] {
        for (const std::shared_ptr<ServiceRequest> &request : pipeline->active()) {
            if (!spare || !spare(request->request()))
                request->cancel();
        }
    });
}

} // namespace AINetwork
