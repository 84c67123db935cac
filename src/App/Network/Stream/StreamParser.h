#pragma once

#include "App/Network/Stream/CompletionTextResultModel.h"
#include "App/Network/Stream/CompletionTextResultTextModel.h"
#include "App/Network/Stream/StreamError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace AINetwork {

// Reads a streamed chat answer: bytes in, answer slots out. Pure and single-threaded: the caller feeds
// the bytes as they arrive and, after every step, hands the answers on when `Update::notify` is set.
//
// Events are separated by "\n\n"; an event cut by a chunk boundary is held back until the rest arrives,
// so the outcome does not depend on where the network splits the bytes. Each feed that completes events
// is one step ("chunk") of the answer.
class StreamParser
{
public:
    // How the transport ended the stream.
    struct End
    {
        enum class Kind {
            Finished,           // the reply ended normally (whatever its HTTP status)
            Cancelled,          // the caller cancelled the request
            ConnectionFailed,   // the transport failed
            SessionInvalidated, // the transport went away under the request
            PreparationFailed,  // the request could not be prepared (the token adapter failed it)
        };
        Kind kind = Kind::Finished;
        // The system's description of the underlying error; null when there is none.
        QString description;
        int code = 0;
    };

    struct Update
    {
        // Service codes met in this step, in order; hand them to the reply-code effects before notifying.
        QList<int> serviceCodes;
        // The answers changed in a way the caller must see.
        bool notify = false;
    };

    // One slot per distinct model id, in the order given.
    explicit StreamParser(const QStringList &models);

    Update feed(QByteArrayView bytes);
    // The end of the stream; always notifies. After a transport failure, or a normal end in the middle of
    // an event, the answers not yet done get an error and keep their text; a cancel is a clean stop.
    Update finish(const End &end);

    const QList<CompletionText::ResultTextModel> &answers() const { return m_slots; }
    bool endMarkerSeen() const { return m_done; }

    // The error that an end gives when no slot received anything.
    static StreamError endError(const End &end);

private:
    Update readEvents(QByteArrayView text, const QList<QByteArrayView> &events);
    void applyPiece(const CompletionText::ResultModel &piece, Update &update);
    void failAll(const StreamError &error);
    static bool isCompleteReply(QByteArrayView text);
    CompletionText::ResultTextModel *slotFor(const QString &model);

    QList<CompletionText::ResultTextModel> m_slots;
    QByteArray m_buffer;
    qsizetype m_scanFrom = 0;
    bool m_done = false;
};

} // namespace AINetwork
