/*
 * Turns the bytes from one socket into a request and writes the service's answer back as HTTP.
 * Input gathers in m_buffer over as many readyRead signals as it takes; once the headers and the
 * announced body are in, the service is asked once. The answer is kept in m_response and goes out
 * either whole with its length or as chunks that timers and socket signals drive from the event
 * loop. The connection is a child of its socket, so it lives as long as the socket does, and its
 * pending timers end with it.
 */
#include "HttpConnection.h"

#include "FakeService.h"

#include <QTimer>
#include <QUrl>

namespace {
// Counts the whole buffer, headers included; a request that grows past it is dropped without an
// answer.
constexpr int kMaxRequestSize = 64 * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, FakeService *service)
    : QObject(socket)
    , m_socket(socket)
    , m_service(service)
{
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequest);
    // Deleting the socket also deletes this object, its child, so nothing else has to free it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void HttpConnection::readRequest()
{
    // One request per connection: without this, more bytes would have the same buffer parsed and
    // answered again.
    if (m_answered)
        return;
    m_buffer += m_socket->readAll();
    if (m_buffer.size() > kMaxRequestSize) {
        m_socket->abort();
        return;
    }
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    // Nothing is consumed yet, so the next readyRead starts parsing afresh from the first byte.
    if (headerEnd < 0)
        return;

    FakeRequest request;
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    // Splitting at '\n' leaves a '\r' on the lines; trimmed() takes it off.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2) {
        m_socket->abort();
        return;
    }
    request.method = QString::fromLatin1(requestLine.at(0));
    const QUrl target(QString::fromLatin1(requestLine.at(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Names are stored in lower case, so "Content-Length" is found as "content-length"; a line
        // with no name before its colon is skipped.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Text that is no number reads as 0, and the request then counts as complete with an empty
    // body.
    const qsizetype contentLength = request.header("content-length").toLongLong();
    // The blank line's four bytes are skipped: with headerEnd 100 the body starts at 104, and a
    // length of 10 needs 114 bytes in the buffer.
    const qsizetype bodyStart = headerEnd + 4;
    if (m_buffer.size() - bodyStart < contentLength)
        return;
    request.body = m_buffer.mid(bodyStart, contentLength);
    m_answered = true;
    send(m_service->respond(request));
}

void HttpConnection::send(const FakeResponse &response)
{
    // Kept in a member because the delayed head and later parts are written after the caller's
    // response is gone.
    m_response = response;
    auto writeHead = [this] {
        if (!m_socket)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + ' ' +
                          reasonPhrase(m_response.status) + "\r\n";
        bool hasType = false;
        for (const auto &header : std::as_const(m_response.headers)) {
            hasType = hasType || header.first.compare("content-type", Qt::CaseInsensitive) == 0;
            head += header.first + ": " + header.second + "\r\n";
        }
        if (!hasType)
            head += "Content-Type: text/plain; charset=utf-8\r\n";
        if (m_response.parts.isEmpty()) {
            head += "Connection: close\r\n";
            head += "Content-Length: " + QByteArray::number(m_response.body.size()) + "\r\n\r\n";
            m_socket->write(head + m_response.body);
            finish();
            return;
        }
        // No "Connection: close" here: with it, the client may take a cut-off stream for a complete one.
        head += "Transfer-Encoding: chunked\r\n\r\n";
        m_socket->write(head);
        // Pushes the head out by itself, before any part is queued.
        m_socket->flush();
        writePart(0);
    };
    if (m_response.delayMs > 0)
        QTimer::singleShot(m_response.delayMs, this, writeHead);
    else
        writeHead();
}

// Writes one part and schedules the next, so the index also tells how many parts have been
// handled. The cut-off is tested before the end of the list: with two parts and abortAfterParts 2,
// both are sent and then the stream breaks. A negative value turns the cut-off off.
void HttpConnection::writePart(int index)
{
    if (!m_socket)
        return;
    if (m_response.abortAfterParts >= 0 && index >= m_response.abortAfterParts) {
        // Announce a chunk and close before its bytes: the client sees the body cut off mid-chunk,
        // after every earlier chunk has reached it.
        m_socket->write("400\r\n");
        m_socket->disconnectFromHost();
        return;
    }
    if (index >= m_response.parts.size()) {
        // The stream stays open with neither a last chunk nor a close, so the client keeps
        // waiting; this wins over "endless".
        if (m_response.stall)
            return;
        if (!m_response.endless.isEmpty()) {
            writeEndless();
            return;
        }
        m_socket->write("0\r\n\r\n");
        finish();
        return;
    }
    const QByteArray &part = m_response.parts.at(index);
    // A chunk of size zero would end the body, so an empty part sends nothing and only takes up
    // its delay. Sizes are in hex: 26 bytes are announced as "1a".
    if (!part.isEmpty())
        m_socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
    m_socket->flush();
    if (m_response.partDelayMs > 0)
        QTimer::singleShot(m_response.partDelayMs, this, [this, index] { writePart(index + 1); });
    else
        writePart(index + 1);
}

void HttpConnection::writeEndless()
{
    const QByteArray chunk =
        QByteArray::number(m_response.endless.size(), 16) + "\r\n" + m_response.endless + "\r\n";
    if (m_response.partDelayMs > 0) {
        // At a steady pace, as a service far away would send.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, chunk] {
            // A tick is skipped while four chunks are waiting, so a slow client can't make the
            // buffer grow without limit.
            if (m_socket && m_socket->bytesToWrite() < 4 * chunk.size())
                m_socket->write(chunk);
        });
        timer->start(m_response.partDelayMs);
        return;
    }
    // As fast as the client reads, so the fake itself stays small however long this runs.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this, chunk] {
        while (m_socket && m_socket->bytesToWrite() < 4 * chunk.size())
            m_socket->write(chunk);
    });
    // The first write sets the cycle going, since bytesWritten comes only after something has been
    // sent.
    m_socket->write(chunk);
}

void HttpConnection::finish()
{
    // Unlike abort(), this lets the bytes still queued go out before the socket closes.
    if (m_socket)
        m_socket->disconnectFromHost();
}
