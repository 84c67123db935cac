#include "Service/Stream/CompletionStream.h"

#include "Foundation/SerialQueue.h"
#include "Service/NetworkLog.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace AINetwork {

namespace {
using End = StreamParser::End;

// A parser that lags behind the network holds the reading back: past this much handed to it and not yet
// read, the stream stops reading the reply, and Qt stops reading the socket once its buffer is full.
// Without it the whole reply was queued to the parser and an endless event took gigabytes first.
constexpr qsizetype kMaxWaiting = 1024 * 1024;
constexpr qint64 kReplyBuffer = 256 * 1024;

// `cancelled`: the caller stopped the request. Qt ends a reply it stopped for want of data (the transfer
// time-out) with the same error as a cancel; that one is a time-out, not the user's stop.
End endOf(const QNetworkReply *reply, bool cancelled)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return {};
    if (error == QNetworkReply::OperationCanceledError) {
        if (cancelled)
            return {End::Kind::Cancelled, reply->errorString(), error};
        qCWarning(lcNetwork).noquote() << "completion stream" << reply->url().path()
                                       << "timed out: no data for too long";
        return {End::Kind::ConnectionFailed, QStringLiteral("The request timed out."),
                QNetworkReply::TimeoutError};
    }
    // An HTTP status is no failure of the stream: the reply and its body were read as they came.
    const bool httpStatus =
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
        ((error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
         (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError));
    if (httpStatus)
        return {};
    return {End::Kind::ConnectionFailed, reply->errorString(), error};
}
} // namespace

CompletionStream::CompletionStream(const QStringList &models, ResponseStream responseStream,
                                   const CompletionTransport &transport, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_responseStream(std::move(responseStream))
    , m_parser(std::make_shared<StreamParser>(models))
{
    Q_ASSERT(m_transport.manager && m_transport.queue);
}

void CompletionStream::start(const QUrl &url, const QByteArray &body)
{
    m_body = body;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    m_transport.prepareThen(
        request, this, [this](const std::optional<QNetworkRequest> &prepared, const StreamError &failure) {
            if (m_ended)
                return;
            if (prepared)
                send(*prepared);
            else
                end({End::Kind::PreparationFailed, failure.domain, failure.code});
        });
}

void CompletionStream::cancel()
{
    if (m_ended)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    else
        end({End::Kind::Cancelled, QString(), QNetworkReply::OperationCanceledError});
}

void CompletionStream::stopOverLimit()
{
    if (m_ended || !m_reply)
        return;
    // The parser has failed the open answers already; what the request ends with changes nothing.
    m_overLimit = true;
    m_reply->abort();
}

void CompletionStream::send(const QNetworkRequest &request)
{
    m_reply = m_transport.manager->post(request, m_body);
    // Qt 6.4's HTTP reply applies its read buffer's size only once its request is under way (set before,
    // the buffer grew without bound), and only when its thread next turns to its events.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_reply->setReadBufferSize(kReplyBuffer); });
    connect(m_reply, &QNetworkReply::readyRead, this, &CompletionStream::readChunk);
    connect(m_reply, &QNetworkReply::finished, this, &CompletionStream::replyFinished);
    // The replies go with their manager: a stream whose manager is destroyed ends without an error.
    connect(m_reply, &QObject::destroyed, this, [this] {
        m_reply = nullptr;
        end({End::Kind::SessionInvalidated, QString(), 0});
    });
}

void CompletionStream::readChunk()
{
    if (m_overLimit || !m_reply || !m_reply->isReadable())
        return;
    if (m_waiting >= kMaxWaiting) {
        // Qt may have buffered more than its read buffer before that took effect; a reply past the whole
        // stream's limit stops here rather than waiting in memory for the parser.
        if (m_read + m_reply->bytesAvailable() > StreamLimits().maxAnswer) {
            step([](StreamParser &parser) { return parser.overLimit(); });
            stopOverLimit();
        }
        return;
    }
    const QByteArray chunk = m_reply->read(kMaxWaiting - m_waiting);
    if (chunk.isEmpty())
        return;
    m_read += chunk.size();
    step([chunk](StreamParser &parser) { return parser.feed(chunk); }, chunk.size());
}

void CompletionStream::parsed(qsizetype bytes)
{
    m_waiting -= bytes;
    readChunk();
}

void CompletionStream::replyFinished()
{
    // What is left is no more than the reply's buffer.
    if (!m_overLimit && m_reply->isReadable()) {
        const QByteArray rest = m_reply->readAll();
        if (!rest.isEmpty())
            step([rest](StreamParser &parser) { return parser.feed(rest); });
    }
    const End result = m_overLimit ? End{End::Kind::ConnectionFailed, StreamParser::tooLongError().domain,
                                         QNetworkReply::UnknownContentError}
                                   : endOf(m_reply, m_cancelled);
    disconnect(m_reply, nullptr, this, nullptr);
    m_reply->deleteLater();
    m_reply = nullptr;
    end(result);
}

void CompletionStream::end(const StreamParser::End &end)
{
    if (m_ended)
        return;
    m_ended = true;
    qCInfo(lcNetwork) << "completion stream ended:" << int(end.kind) << end.code;
    // The user reads a sentence; the network's own words are kept here.
    if (end.kind == End::Kind::ConnectionFailed)
        qCWarning(lcNetwork) << "completion stream failed:" << end.description;
    if (m_transport.endCheck) {
        m_transport.endCheck(end.kind == End::Kind::Finished ? std::nullopt
                                                             : std::optional(StreamParser::endError(end)));
    }
    step([end](StreamParser &parser) { return parser.finish(end); });
    Q_EMIT ended();
    deleteLater();
}

void CompletionStream::step(std::function<StreamParser::Update(StreamParser &)> work, qsizetype fed)
{
    m_waiting += fed;
    m_transport.queue->post([parser = m_parser, work = std::move(work), self = QPointer(this),
                             handleResultCode = m_transport.handleResultCode,
                             replyCheck = m_transport.replyCheck, responseStream = m_responseStream, fed] {
        const StreamParser::Update update = work(*parser);
        if (fed > 0)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, fed] {
                    if (self)
                        self->parsed(fed);
                },
                Qt::QueuedConnection);
        if (update.stop)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self] {
                    if (self)
                        self->stopOverLimit();
                },
                Qt::QueuedConnection);
        QList<int> codes = update.serviceCodes;
        for (const StreamParser::ErrorReply &reply : update.errorReplies) {
            // One reply, one reaction: the reply check applies the code of the replies it is given.
            if (replyCheck)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [replyCheck, body = reply.body] { replyCheck(body); },
                    Qt::QueuedConnection);
            else
                codes.append(reply.code);
        }
        if (handleResultCode) {
            for (int code : std::as_const(codes))
                handleResultCode(code);
        }
        if (!update.notify || !responseStream)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [responseStream, changes = parser->takeChanges()] { responseStream(changes); },
            Qt::QueuedConnection);
    });
}

CompletionStream *streamRequest(const QStringList &models, const CompletionText::RequestModal &parameter,
                                CompletionStream::ResponseStream responseStream,
                                const CompletionTransport &transport)
{
    const QByteArray body = QJsonDocument(parameter.toJson()).toJson(QJsonDocument::Compact);
    if (transport.logRequests)
        qCDebug(lcNetwork).noquote() << "completion request" << QString::fromUtf8(body);
    auto *stream = new CompletionStream(models, std::move(responseStream), transport);
    stream->start(transport.url(QStringLiteral("v1/completion/text")), body);
    return stream;
}

} // namespace AINetwork
