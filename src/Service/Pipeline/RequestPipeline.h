#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace AINetwork {

class ServiceRequest;

// How long a request may take and how much it may bring back.
struct RequestLimits
{
    int deadlineMs = 60000;                // a whole request, from sending to its last byte
    int uploadDeadlineMs = 300000;         // the same for a multipart upload
    int idleMs = 60000;                    // without any data arriving; the only limit of a streamed answer
    qint64 maxReplyBody = 8 * 1024 * 1024; // a reply that is not streamed; no real one comes near
};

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
    RequestLimits limits() const { return m_limits; }
    // Main thread; for tests that cannot wait a minute.
    void setLimits(const RequestLimits &limits);

private:
    RequestPipeline();

    QNetworkAccessManager *m_manager = nullptr;
    QList<std::shared_ptr<ServiceRequest>> m_active;
    RequestLimits m_limits;
};

} // namespace AINetwork
