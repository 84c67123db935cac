#pragma once

#include "Service/Stream/CompletionTextResultModel.h"
#include "Service/Stream/CompletionTextResultTextModel.h"
#include "Service/Stream/StreamError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace AINetwork {

// What one streamed answer may bring.
struct StreamLimits
{
    qsizetype maxEvent = 16 * 1024 * 1024;  // one line, and one event (its lines together)
    qsizetype maxAnswer = 64 * 1024 * 1024; // every byte of the stream
    // The text of one answer, in UTF-16 units: several times the longest answer a model writes, and small
    // enough for the store, the chat page and the quick-ask page to take whole on every update.
    qsizetype maxText = 1024 * 1024;
};

// Reads a streamed chat answer: bytes in, answer slots out. Pure and single-threaded: the caller feeds
// the bytes as they arrive and, after every step, hands the answers on when `Update::notify` is set.
//
// The stream is read as lines (ending in CR LF, LF or CR); an empty line ends an event. An event cut by a
// chunk boundary is held back until the rest arrives, and every event is read on its own, so the answers
// come out the same however the network splits the bytes. Each feed that completes events is one step
// ("chunk") of the answer. An answer's first error stays its error.
//
// What one stream may bring is bounded: past a limit the parser reads nothing more, the open answers fail
// with `tooLongError()` (their text so far kept) and the update asks the transport to stop the request.
// An answer whose text reaches its limit ends there alone, with the text up to the limit and the same
// error; the request stops once no answer is still open.
class StreamParser
{
public:
    using Limits = StreamLimits;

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

    // An error reply met in the stream: a whole reply envelope with an integer "code" and a string "msg".
    struct ErrorReply
    {
        int code = 0;
        QByteArray body;
    };

    struct Update
    {
        // Service codes of error pieces and of error replies that are no whole envelope, in order: hand
        // them to the reply-code effects before notifying.
        QList<int> serviceCodes;
        // Error replies, in order: each goes through the shared reply check once (which applies its code).
        QList<ErrorReply> errorReplies;
        // The answers changed in a way the caller must see.
        bool notify = false;
        // A limit was passed: stop the request (nothing more is read).
        bool stop = false;
    };

    // One slot per distinct model id, in the order given.
    explicit StreamParser(const QStringList &models, const Limits &limits = {});

    Update feed(QByteArrayView bytes);
    // The end of the stream; always notifies. An answer still open when the stream ends without its end
    // marker was cut off: it keeps its text and gets an error. A cancel is a clean stop.
    Update finish(const End &end);
    // The transport found the stream over its limit before the parser read that far: the open answers fail
    // as they do when the parser finds it, and nothing more is read.
    Update overLimit();

    const QList<CompletionText::ResultTextModel> &answers() const { return m_slots; }
    // What changed since the previous call: every slot's state, with `text` holding only the text that came
    // since. A copy of whole answers would cost as much as the answer on every step; this costs what arrived.
    QList<CompletionText::ResultTextModel> takeChanges();
    // Puts changes (from takeChanges) into the answers they continue; `answers` starts empty.
    static void applyChanges(QList<CompletionText::ResultTextModel> &answers,
                             const QList<CompletionText::ResultTextModel> &changes);
    bool endMarkerSeen() const { return m_done; }

    // The error that an end gives when no slot received anything.
    static StreamError endError(const End &end);
    // What the open answers get when the stream passes a limit.
    static StreamError tooLongError();
    // What the open answers get when the stream ends before its end marker, or an event cannot be read.
    static StreamError cutOffError();

private:
    void takeLine(QByteArrayView line, Update &update);
    void readEvent(QByteArrayView event, Update &update);
    void readErrorReply(QByteArrayView payload, QByteArrayView event, Update &update);
    void applyPiece(const CompletionText::ResultModel &piece, Update &update);
    void failAll(const StreamError &error);
    void failOpen(const StreamError &error);
    void overflow(Update &update);
    void appendText(qsizetype slot, const QString &text, Update &update);
    static bool isCompleteEvent(QByteArrayView event);
    CompletionText::ResultTextModel *slotFor(const QString &model);

    QList<CompletionText::ResultTextModel> m_slots;
    // How much of each slot's text takeChanges() has handed on.
    QList<qsizetype> m_handedText;
    // The slots whose text reached the text limit: later pieces add nothing to them.
    QList<bool> m_textFull;
    // Bytes not yet read as whole lines, and where the search for the next line end goes on.
    QByteArray m_buffer;
    qsizetype m_scanFrom = 0;
    // The lines of the event being read, joined by line feeds.
    QByteArray m_event;
    bool m_eventOpen = false;
    bool m_done = false;
    Limits m_limits;
    qsizetype m_received = 0;
    bool m_overflowed = false;
};

} // namespace AINetwork
