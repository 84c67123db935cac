/*
 * Sends one HTTP request and brings its outcome back to the caller's context. response or stream
 * stores the handlers and calls start, which queues the work to the main thread; there the request
 * passes the interceptor, if it has one, and goes to send, and the reply's end leads to finished.
 * Outcomes go through finish, where m_done lets only the first one count, and deliver queues the
 * handlers. m_mutex guards the started and cancelled flags, which callers on other threads touch,
 * while m_done and m_reply are used on the main thread.
 */
#include "Service/Pipeline/ServiceRequest.h"

#include "Service/NetworkLog.h"
#include "Service/Pipeline/ReplyValidation.h"
#include "Service/Pipeline/RequestPipeline.h"
#include "Service/PublicConfigure.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace AINetwork {

namespace {
void reportToErrorCallBack(const RequestError &error, const QNetworkRequest &request)
{
    // Called directly, not queued, so the callback runs on the main thread before the request's
    // own handler is queued.
    if (const auto callback = AINetwork::PublicConfigure::shared().errorCallBack())
        callback(error, request);
}

// Quotes a value of a Content-Disposition header.
QString dispositionValue(const QString &value)
{
    // A quote would end the value early and a line break would end the header line. The name a"b
    // becomes "a%22b", outer quotes included.
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("%22"));
    quoted.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    quoted.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A network-level failure, as opposed to an HTTP reply that carries an error status.
bool isTransportFailure(QNetworkReply::NetworkError error, bool hasStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    // Without a status no HTTP answer came in, so whatever the error is, it lies in the transport.
    if (!hasStatus)
        return true;
    // Qt numbers connection and proxy errors below ContentAccessDenied. A 404 arrives as
    // ContentNotFoundError, which is in neither range, so its reply goes on to validation; a
    // connection dropped after a 200 status arrives as RemoteHostClosedError and counts as a
    // transport failure.
    return error < QNetworkReply::ContentAccessDenied ||
           (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure);
}
} // namespace

ServiceRequest::ServiceRequest(Parts parts)
    : m_parts(std::move(parts))
{}

void ServiceRequest::response(QObject *context, ReplyHandler handler)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_started) {
            qCWarning(lcNetwork) << "a service request was sent twice; the second handler is ignored";
            return;
        }
        m_replyHandler = std::move(handler);
    }
    // Called once the block above has released m_mutex: start locks it again, and a QMutex is not
    // recursive.
    start(Mode::reply, context);
}

void ServiceRequest::stream(QObject *context, ChunkHandler onChunk, EndHandler onEnd)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_started) {
            qCWarning(lcNetwork) << "a service request was sent twice; the second handler is ignored";
            return;
        }
        m_chunkHandler = std::move(onChunk);
        m_endHandler = std::move(onEnd);
    }
    start(Mode::stream, context);
}

void ServiceRequest::start(Mode mode, QObject *context)
{
    {
        QMutexLocker lock(&m_mutex);
        m_started = true;
        m_mode = mode;
        m_context = context;
        // Kept apart from m_context, which turns null when the context is destroyed; deliver has
        // to tell that from a request made without one.
        m_hasContext = context != nullptr;
    }
    // Keeps the request alive until the queued work has run, even if the caller drops it.
    // shared_from_this requires that a shared_ptr already owns the object.
    std::shared_ptr<ServiceRequest> self = shared_from_this();
    RequestPipeline *pipeline = RequestPipeline::instance();
    pipeline->run([self, pipeline] {
        // A cancel from another thread can queue its work ahead of this one and finish the request
        // first.
        if (self->m_done)
            return;
        pipeline->track(self);
        bool cancelled = false;
        {
            QMutexLocker lock(&self->m_mutex);
            // A cancel made before a handler was attached left only this flag; the handler then
            // gets a cancellation and nothing is sent.
            cancelled = self->m_cancelled;
        }
        if (cancelled) {
            self->finish(RequestError::cancelled());
        } else if (!self->m_parts.interceptor) {
            self->send(self->m_parts.request);
        } else {
            self->m_parts.interceptor->adapt(self->m_parts.request,
                                             [self, pipeline](const RequestInterceptor::Outcome &outcome) {
                                                 // Whatever thread the interceptor answers on, run
                                                 // brings the outcome back to the main thread.
                                                 pipeline->run([self, outcome] { self->adapted(outcome); });
                                             });
        }
    });
}

void ServiceRequest::adapted(const RequestInterceptor::Outcome &outcome)
{
    // A cancel may have finished the request while the interceptor held it; a late outcome must
    // not send it.
    if (m_done)
        return;
    if (const auto *error = std::get_if<RequestError>(&outcome)) {
        // With validationStep a refusal reaches only the request's handler. finished treats
        // transport failures the same way.
        if (m_parts.check == Check::uploadResponseCheck)
            reportToErrorCallBack(*error, m_parts.request);
        finish(*error);
        return;
    }
    send(std::get<QNetworkRequest>(outcome));
}

void ServiceRequest::send(const QNetworkRequest &request)
{
    // The adapted request, which the error callback and RawReply get; request() still returns the
    // caller's own.
    m_sent = request;
    // A redirect may not carry the token to another host.
    m_sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkAccessManager *manager = RequestPipeline::instance()->manager();

    QNetworkReply *reply = nullptr;
    if (!m_parts.form.isEmpty()) {
        auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const FormPart &formPart : std::as_const(m_parts.form)) {
            QHttpPart part;
            QString disposition = QStringLiteral("form-data; name=") + dispositionValue(formPart.name);
            if (!formPart.fileName.isEmpty())
                disposition += QStringLiteral("; filename=") + dispositionValue(formPart.fileName);
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            if (!formPart.mimeType.isEmpty())
                part.setHeader(QNetworkRequest::ContentTypeHeader, formPart.mimeType);
            if (formPart.filePath.isEmpty()) {
                part.setBody(formPart.data);
            } else {
                // Owned by multiPart, which later belongs to the reply, so the file stays open for
                // as long as the upload reads it.
                auto *file = new QFile(formPart.filePath, multiPart);
                if (!file->open(QIODevice::ReadOnly)) {
                    const RequestError error =
                        RequestError::transport(QNetworkReply::UnknownContentError,
                                                QStringLiteral("Cannot read the file to upload."));
                    // Also closes and deletes the files opened for earlier parts, which are its
                    // children.
                    delete multiPart;
                    reportToErrorCallBack(error, m_sent);
                    finish(error);
                    return;
                }
                part.setBodyDevice(file);
            }
            multiPart->append(part);
        }
        reply = manager->sendCustomRequest(m_sent, m_parts.method, multiPart);
        // Qt reads the parts while uploading and does not take ownership, so multiPart has to live
        // as long as the reply.
        multiPart->setParent(reply);
    } else {
        reply = manager->sendCustomRequest(m_sent, m_parts.method, m_parts.body);
    }
    m_reply = reply;

    std::shared_ptr<ServiceRequest> self = shared_from_this();
    if (m_mode == Mode::reply)
        bound(reply);
    if (m_mode == Mode::stream) {
        QObject::connect(reply, &QNetworkReply::readyRead, RequestPipeline::instance(), [self, reply] {
            // Chunks are cut wherever the data happened to arrive, so a line or a multi-byte
            // character may be split between two of them.
            const QByteArray chunk = reply->readAll();
            if (!chunk.isEmpty() && !self->m_done)
                self->deliver([self, chunk] {
                    if (self->m_chunkHandler)
                        self->m_chunkHandler(chunk);
                });
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, RequestPipeline::instance(),
                     [self] { self->finished(); });
}

void ServiceRequest::bound(QNetworkReply *reply)
{
    // A streamed answer may run for minutes: only the transfer time-out (no data) applies to it.
    const RequestLimits limits = RequestPipeline::instance()->limits();
    const int deadlineMs = m_parts.form.isEmpty() ? limits.deadlineMs : limits.uploadDeadlineMs;
    std::shared_ptr<ServiceRequest> self = shared_from_this();
    // With the reply as context, the timer is dropped when the reply is deleted. The abort ends
    // the reply with OperationCanceledError, which finished reports as a time-out.
    QTimer::singleShot(deadlineMs, reply, [self, reply, deadlineMs] {
        qCWarning(lcNetwork).noquote()
            << "request to" << reply->url().path() << "timed out after" << deadlineMs / 1000.0 << "s";
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, RequestPipeline::instance(),
                     [self, reply, max = limits.maxReplyBody](qint64 received, qint64 total) {
                         // total is -1 while the length is unknown, and then received alone
                         // decides. A declared length above the cap stops the download early; with
                         // the default cap, exactly 8388608 bytes still pass.
                         if (received <= max && total <= max)
                             return;
                         qCWarning(lcNetwork).noquote()
                             << "reply from" << reply->url().path() << "is larger than" << max << "bytes";
                         // Set before the abort, because finished can run inside that call and
                         // reads the flag.
                         self->m_tooLarge = true;
                         reply->abort();
                     });
}

void ServiceRequest::finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Deleted later because this runs inside a signal of the reply, which is still read below.
    reply->deleteLater();
    m_reply.clear();
    if (m_done)
        return;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError networkError = reply->error();
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    bool cancelled = false;
    {
        QMutexLocker lock(&m_mutex);
        cancelled = m_cancelled;
    }

    // Bytes that no readyRead has handed over go out as the last chunk, queued before finish
    // queues the end.
    if (m_mode == Mode::stream && !body.isEmpty()) {
        std::shared_ptr<ServiceRequest> self = shared_from_this();
        deliver([self, body] {
            if (self->m_chunkHandler)
                self->m_chunkHandler(body);
        });
    }

    // Both tests are needed: a reply that completed before the cancel took effect keeps its
    // result, and the same error without the flag comes from one of the limits.
    if (cancelled && networkError == QNetworkReply::OperationCanceledError) {
        finish(RequestError::cancelled());
        return;
    }
    std::optional<RequestError> broken;
    // Tested first, since the abort for size also ends in OperationCanceledError and would
    // otherwise be reported as a time-out.
    if (m_tooLarge) {
        broken = RequestError::transport(QNetworkReply::UnknownContentError,
                                         QStringLiteral("The reply is too large."));
    } else if (networkError == QNetworkReply::OperationCanceledError) {
        // Not cancelled by the program: stopped by the deadline or the transfer time-out.
        broken =
            RequestError::transport(QNetworkReply::TimeoutError, QStringLiteral("The request timed out."));
    } else if (isTransportFailure(networkError, status.isValid())) {
        broken = RequestError::transport(networkError, reply->errorString());
    }
    if (broken) {
        if (m_parts.check == Check::uploadResponseCheck)
            reportToErrorCallBack(*broken, m_sent);
        finish(*broken);
        return;
    }

    const RawReply raw{status.toInt(), m_mode == Mode::stream ? QByteArray() : body, m_sent};
    if (m_mode == Mode::reply) {
        if (const std::optional<RequestError> failure = validation(m_sent, raw.httpStatus, body)) {
            reportToErrorCallBack(*failure, m_sent);
            if (m_parts.check == Check::validationStep) {
                finish(*failure);
                return;
            }
        }
    }
    finish(raw);
}

void ServiceRequest::finish(const RequestResult<RawReply> &result)
{
    if (m_done)
        return;
    m_done = true;
    // untrack drops the pipeline's reference; this one keeps the object alive through the rest of
    // the method.
    std::shared_ptr<ServiceRequest> self = shared_from_this();
    RequestPipeline::instance()->untrack(this);
    if (m_mode == Mode::stream) {
        // A streamed 404 ends here without an error, because a reply with an error status is no
        // transport failure.
        const std::optional<RequestError> error = result.ok() ? std::nullopt : std::optional(result.error());
        deliver([self, error] {
            if (self->m_endHandler)
                self->m_endHandler(error);
            // Cleared after the last call, so that a handler which captured this request does not
            // keep it alive in a cycle.
            self->m_chunkHandler = nullptr;
            self->m_endHandler = nullptr;
        });
    } else {
        deliver([self, result] {
            if (self->m_replyHandler)
                self->m_replyHandler(result);
            self->m_replyHandler = nullptr;
        });
    }
}

void ServiceRequest::deliver(std::function<void()> work) const
{
    QObject *target = m_hasContext ? m_context.data() : RequestPipeline::instance();
    // When the context has been destroyed the work is dropped, not moved to the pipeline. Queued
    // calls to one target run in order, so chunks come before the end.
    if (target)
        QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

void ServiceRequest::cancel()
{
    bool started = false;
    {
        QMutexLocker lock(&m_mutex);
        m_cancelled = true;
        started = m_started;
    }
    if (!started)
        return;
    std::shared_ptr<ServiceRequest> self = shared_from_this();
    RequestPipeline::instance()->run([self] {
        if (self->m_done)
            return;
        // The abort reports through finished. Without a reply, for example while the interceptor
        // holds the request, no signal would come, so finish is called directly.
        if (self->m_reply)
            self->m_reply->abort();
        else
            self->finish(RequestError::cancelled());
    });
}

} // namespace AINetwork
