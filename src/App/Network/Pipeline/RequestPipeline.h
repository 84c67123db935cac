#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace AINetwork {

class ServiceRequest;

// The main-thread side of the service client: owns the network access manager and keeps the requests in
// flight alive. Made on first use from any thread; lives for the whole run.
class RequestPipeline : public QObject
{
    Q_OBJECT
public:
    static RequestPipeline *instance();

    // Runs `work` on the main thread, queued.
    void run(std::function<void()> work);

    // Main thread only.
    QNetworkAccessManager *manager();
    void track(const std::shared_ptr<ServiceRequest> &request);
    void untrack(const ServiceRequest *request);
    QList<std::shared_ptr<ServiceRequest>> active() const { return m_active; }

private:
    RequestPipeline();

    QNetworkAccessManager *m_manager = nullptr;
    QList<std::shared_ptr<ServiceRequest>> m_active;
};

} // namespace AINetwork
