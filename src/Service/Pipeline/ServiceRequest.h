#pragma once

#include "Service/Pipeline/RequestError.h"
#include "Service/Pipeline/RequestInterceptor.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace AINetwork {

// A reply that got through: its HTTP status, its body, and the request as it was sent.
struct RawReply
{
    int httpStatus = 0;
    QByteArray body;
    QNetworkRequest request;
};

// One part of a multipart form: `data`, or the file at `filePath` (streamed, not read into memory).
struct FormPart
{
    QString name;
    QString fileName;
    QString mimeType;
    QByteArray data;
    QString filePath;
};

// One service request, built but not sent. Attaching a handler (response, responseDecodable or stream)
// sends it: adapt (the interceptor chain, which may hold or refuse it), send, check, decode. Everything
// network-side runs on the main thread; handlers run on the thread of their `context` object (the main
// thread when none), always queued. A request is sent at most once; dropping it unsent sends nothing.
// A request that is not streamed has a deadline and a cap on its reply body (RequestLimits); running
// into either, or into the transfer time-out, fails it as a transport failure (TimeoutError for time).
class ServiceRequest : public std::enable_shared_from_this<ServiceRequest>
{
public:
    // What is checked once the reply is in (see ReplyValidation.h).
    enum class Check {
        validationStep,      // a failed check fails the request and reaches the error callback
        uploadResponseCheck, // a failed check only reaches the error callback; the caller gets the reply
    };

    struct Parts
    {
        QNetworkRequest request;
        QByteArray method;
        QByteArray body;
        QList<FormPart> form; // a multipart upload when not empty
        std::shared_ptr<RequestInterceptor> interceptor;
        Check check = Check::validationStep;
    };

    using ReplyHandler = std::function<void(const RequestResult<RawReply> &)>;
    using ChunkHandler = std::function<void(const QByteArray &)>;
    using EndHandler = std::function<void(const std::optional<RequestError> &)>;

    explicit ServiceRequest(Parts parts);

    // Sends, checks and hands over the reply.
    void response(QObject *context, ReplyHandler handler);

    // What is checked; before a handler is attached (a reply read as it came sets uploadResponseCheck).
    void setCheck(Check check) { m_parts.check = check; }

    // Sends, checks, and decodes the reply into `Envelope` (ResultModal<T>, ResultNoDataModal<T>).
    template <class Envelope>
    void responseDecodable(QObject *context, std::function<void(const RequestResult<Envelope> &)> handler)
    {
        response(context, [handler = std::move(handler)](const RequestResult<RawReply> &result) {
            if (!result.ok()) {
                handler(result.error());
                return;
            }
            QString why;
            std::optional<Envelope> envelope = Envelope::fromJson(result.value().body, &why);
            if (envelope)
                handler(std::move(*envelope));
            else
                handler(RequestError::decoding(why));
        });
    }

    // Sends and hands over the body as it arrives, chunk by chunk, then the end once (with the failure:
    // transport, cancellation, refused adaptation). No reply check runs: a streaming caller runs
    // streamReplyCheck and streamEndCheck itself.
    void stream(QObject *context, ChunkHandler onChunk, EndHandler onEnd);

    // Stops the request; its handler gets a cancellation. Any thread.
    void cancel();

    // The request as its caller made it: address and headers, before any adaptation.
    const QNetworkRequest &request() const { return m_parts.request; }

private:
    enum class Mode { reply, stream };

    void start(Mode mode, QObject *context);
    void adapted(const RequestInterceptor::Outcome &outcome);
    void send(const QNetworkRequest &request);
    void bound(QNetworkReply *reply);
    void finished();
    void finish(const RequestResult<RawReply> &result);
    void deliver(std::function<void()> work) const;

    Parts m_parts;
    QMutex m_mutex;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_done = false;
    Mode m_mode = Mode::reply;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    ReplyHandler m_replyHandler;
    ChunkHandler m_chunkHandler;
    EndHandler m_endHandler;
    QNetworkRequest m_sent;
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false; // main thread
};

// Cancels every service request in flight (sign-out) but those `spare` keeps (on the main thread, when the
// cancellation runs).
void cancelAllRequests(const std::function<bool(const QNetworkRequest &)> &spare = {});

} // namespace AINetwork
