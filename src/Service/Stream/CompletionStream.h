#pragma once

#include "Service/Stream/CompletionTextRequestModal.h"
#include "Service/Stream/CompletionTextResultTextModel.h"
#include "Service/Stream/CompletionTransport.h"
#include "Service/Stream/StreamParser.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QNetworkReply;

namespace AINetwork {

// One streamed chat answer in flight. Lives on the thread that started it and deletes itself once the
// end of the stream has been handed to the reading queue; keep it in a QPointer to cancel it.
class CompletionStream : public QObject
{
    Q_OBJECT
public:
    // Runs on the main thread after every step of the stream with what changed: every answer slot's state,
    // its text holding only the text that came since the previous call (StreamParser::applyChanges puts
    // them together). Every call is made, in order.
    using ResponseStream = std::function<void(const QList<CompletionText::ResultTextModel> &changes)>;

    CompletionStream(const QStringList &models, ResponseStream responseStream,
                     const CompletionTransport &transport, QObject *parent = nullptr);

    // Posts `body` to `url` once the transport has prepared the request.
    void start(const QUrl &url, const QByteArray &body);
    // Stops the answer. What arrived so far stays; with nothing received, every slot gets the cancellation.
    // Only this is a stop: a stream that runs out of time (no data for the transfer time-out) fails its open
    // answers with "The request timed out.".
    void cancel();

Q_SIGNALS:
    // The end of the stream was handed to the queue; the final answers follow on the main thread.
    void ended();

private:
    void send(const QNetworkRequest &request);
    void readChunk();
    // The parser has read `bytes` of what was handed to it: reading goes on if it had held back.
    void parsed(qsizetype bytes);
    void replyFinished();
    // The parser passed a limit (queued from the reading queue): the request stops.
    void stopOverLimit();
    void end(const StreamParser::End &end);
    // `fed`: the bytes the work hands to the parser, counted until it has read them.
    void step(std::function<StreamParser::Update(StreamParser &)> work, qsizetype fed = 0);

    CompletionTransport m_transport;
    ResponseStream m_responseStream;
    std::shared_ptr<StreamParser> m_parser; // touched only on the transport's queue
    QByteArray m_body;
    QNetworkReply *m_reply = nullptr;
    // Bytes read from the reply that the parser has not read yet, and all bytes read from it.
    qsizetype m_waiting = 0;
    qsizetype m_read = 0;
    bool m_ended = false;
    bool m_cancelled = false;
    bool m_overLimit = false;
};

// Posts a completion request with streaming on and reads the answer of every model in `models`
// (one slot per distinct id). The result is the running stream; keep it to cancel the answer.
CompletionStream *streamRequest(const QStringList &models, const CompletionText::RequestModal &parameter,
                                CompletionStream::ResponseStream responseStream,
                                const CompletionTransport &transport);

} // namespace AINetwork
